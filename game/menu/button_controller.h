#pragma once
// Push buttons and on/off switches of the menus.
//
// ButtonController: a pressed look, a one-shot option, objects shown on a press, a sound and a listener. Its
// reaction is a task that the touch input runs on its own object, so the reaction outlives the button hiding
// itself; across its wait the task holds the button through a Ref.
// ButtonSwitcher: an on/off toggle with a sprite and a sound per state and a listener.
// Both ignore presses until their start delay (real time) has passed since their first frame.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/task.h"
#include "game/sound/sound_manager.h"

namespace eng {
class SpriteRenderer;
}

namespace game {

class ListenerBase;

class ButtonController : public eng::Component {
 public:
  ENG_CLONEABLE(ButtonController)
  eng::Ref<eng::SpriteRenderer> MainSprite;     // normal look: the own sprite renderer, set at the first frame
  eng::Ref<eng::SpriteRenderer> ChangeTexture;  // pressed look, hidden at the first frame
  bool PushedNotDisp = false;                   // hide the button once pressed
  bool OneShot = false;
  bool DidOneShot = false;
  std::vector<eng::Ref<eng::GameObject>> StartObjectList;  // activated, in order, by a reaction
  float PushWaitTime = 0.3f;
  bool PushOK = false;
  SoundManager::SE SelectSE = SoundManager::SE::DECISION01;
  eng::Ref<ListenerBase> mListenerObject;

  void onStart() override;
  void remapRefs(const eng::CloneMap& m) override;
  // The reaction; `finish` (may be empty) is called when it is over, or at once when the press is refused.
  virtual eng::Task onSelect(std::function<void()> finish);
  void SetPushOk(bool ok) { PushOK = ok; }
};

class ButtonSwitcher : public eng::Component {
 public:
  ENG_CLONEABLE(ButtonSwitcher)
  eng::Ref<eng::SpriteRenderer> mMainSprite;  // the own sprite renderer, set at creation
  std::string mOnButtonSprite, mOffButtonSprite;
  SoundManager::SE mOnClickedSE = SoundManager::SE::DECISION01;
  SoundManager::SE mOffClickedSE = SoundManager::SE::DECISION01;
  bool mIsOnButton = true;
  eng::Ref<ListenerBase> mListener;
  float mPushWaitTime = 0.3f;
  bool mPushOK = false;

  bool IsOnButton() const { return mIsOnButton; }
  void onCreate() override;
  void onStart() override;
  void remapRefs(const eng::CloneMap& m) override;
  virtual void onSelect();
  void ChangeSprite(bool is_on_button);
  void PlaySE();
};

}  // namespace game
