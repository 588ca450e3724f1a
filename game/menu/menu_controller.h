#pragma once
// A tappable menu node (a button or a map planet). The touch input calls onSelect() when a tap hits it; the
// node's scene-object name decides what happens: open another panel (usually a fresh copy of a template panel
// under "MenuObject"), go back to the previous one, change a setting, or load a scene. Panels enter and leave with
// the animator components found in them (MenuStartMoveObjectController, MenuFinishMoveObjectController).
//
// The previous-panel stack is BGController.BeforeMenuObject: pushed by every forward selection, popped by every
// back button.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/task.h"
#include "game/sound/sound_manager.h"

namespace game {

class MenuController : public eng::Component {
 public:
  ENG_CLONEABLE(MenuController)

  // The panel this node leads to: a template panel for the rows that copy it, else a scene panel; none for back
  // buttons and for nodes that load a scene.
  eng::Ref<eng::GameObject> GoToNextMenu;
  bool isReturnBotton = false;
  SoundManager::SE SelectSE = SoundManager::SE::DECISION01;
  // The title panel, "Title_Menu"; shared by every node.
  static inline eng::Ref<eng::GameObject> TitleMenu;
  bool isTitleFinish = false;

  void onCreate() override;
  void onStart() override { isTitleFinish = false; }
  void remapRefs(const eng::CloneMap& m) override { m.fix(GoToNextMenu); }

  // Handles a tap; true when the resulting screen is the title, or a scene load or map close was started.
  virtual bool onSelect();
  // The first play touch dismisses the title: its leave animation plays, then the panel hides.
  virtual void FinishTitle();
  bool IsGoToNextMenu() const { return bool(GoToNextMenu); }
  void SetGoToNextMenu(eng::GameObject* obj) { GoToNextMenu = obj; }

  // "Planet_" and a two-digit stage number from 01 to 18.
  static bool PlanetCheck(std::string_view name);
  // Copies `instance` under the object named parent_string; the copy's back button at back_button_string (if
  // given and not yet linked) leads to the title. The panel this node sits in goes 0.05 s later if it is a copy.
  void MakePrefab(eng::GameObject* instance, const std::string& parent_string, const std::string& back_button_string);
  // Destroys the nearest ancestor copy (a name with "(Clone") after delay_time seconds.
  void DeleteCopyObject(float delay_time);
  // The object shows a sprite with some alpha: an invisible button does not react.
  static bool IsAlphaOn(const eng::GameObject* obj);
  // The object lies in a panel that a selection is leaving, from the tap until the panel hides. The touch input
  // takes no tap there: a quick second tap opened a second panel under which the first one's back button brought
  // the title back, or acted on a screen already going.
  static bool IsLeaving(const eng::GameObject& obj);

  eng::Task Finish();
  eng::Task SelectAnime(bool restart);
  eng::Task SelectReturnAnime(eng::Ref<MenuController> menu);
  eng::Task FadeWait();
  eng::Task MapMove();

 private:
  // The forward action of the table by this object's name; false when the selection stops there (a rejected
  // IsAlphaOn, a scene load) without the panel animation.
  bool ForwardAction(bool& restart, bool& result);

  // Marks a panel as being left for the life of the task that hides it, however that task ends.
  class LeavingMark;
  struct Leaving {
    eng::Ref<eng::GameObject> panel;
    unsigned id;
  };
  static inline std::vector<Leaving> sLeaving;
  static inline unsigned sLeavingIds = 0;
};

}  // namespace game
