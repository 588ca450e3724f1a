#pragma once
// The hints panel: eight pages side by side on a strip 14 world units apart. The player drags the strip or taps
// the arrows; the strip snaps to whole pages, the arrows go at the ends, and a row of dots marks the page.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/task.h"

namespace game {

class HintsController : public eng::Component {
 public:
  ENG_CLONEABLE(HintsController)
  enum class ButtonType { LEFT = 0, RIGHT = 1 };
  static constexpr int kPageCount = 8;
  static constexpr float kPageSpacing = 14.f;

  std::vector<eng::Ref<eng::GameObject>> mHintsObject;    // "Hints_01" ... "Hints_08"
  std::vector<eng::Ref<eng::GameObject>> mHintsOnObject;  // "Stud_Button/OnButton/StudOn01" ... "08"
  eng::Ref<eng::GameObject> mLeftButton, mRightButton;    // "Left", "Right"
  float mMoveSpeed = 2;
  float mMoveDistance = 0;
  ButtonType mMoveVector = ButtonType::LEFT;
  bool mIsMove = false;
  int mNowPage = 1;
  eng::Vec3 mStartPos{0, 0, 0};
  eng::Vec3 mNowPos{0, 0, 0};

  void onStart() override { Init(); }
  void onPointerDown(const eng::PointerEvent& e) override;
  void onPointerDrag(const eng::PointerEvent& e) override;
  void onPointerUp(const eng::PointerEvent& e) override;

  void Init();
  // An arrow: one page back (LEFT) or on (RIGHT), scrolled in steps.
  void MouseDown(ButtonType type);
  // The arrows show and take taps except at the end they point past.
  void ButtonSetting();
  // The dot of the current page alone is lit.
  void OnButtonSetting();
  // LEFT moves the pages towards +x (the previous page comes in), RIGHT towards -x.
  void MovePage(ButtonType type, float speed);
  eng::Task HintsScroll();
};

// One arrow of the hints panel.
class HintsButton : public eng::Component {
 public:
  ENG_CLONEABLE(HintsButton)
  eng::Ref<HintsController> mController;
  HintsController::ButtonType mButtonType = HintsController::ButtonType::LEFT;
  void remapRefs(const eng::CloneMap& m) override { m.fix(mController); }
  void onPointerDown(const eng::PointerEvent&) override {
    if (HintsController* c = mController.get()) c->MouseDown(mButtonType);
  }
};

}  // namespace game
