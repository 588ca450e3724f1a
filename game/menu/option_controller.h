#pragma once
// The options panel: the music and the effects switches, each stored in the save and applied at once to its
// own sources, and the debug buttons (hidden). A combined sound switch (the navigation's "BGM_Button_On" and
// "BGM_Button_Off" pair) is shown in its current state when the panel has one.
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "game/core/object_base.h"

namespace game {

class OptionController : public ListenerBase {
 public:
  ENG_CLONEABLE(OptionController)
  eng::Ref<eng::GameObject> mSounbOnButton, mSounbOffButton;  // combined switch: its on and its off state
  std::vector<eng::Ref<eng::GameObject>> mDebugButton;
  // The separate switches: push buttons that report to this panel.
  eng::Ref<eng::GameObject> mMusicSwitch, mEffectSwitch;
  std::string mOnSprite, mOffSprite;  // looks of the separate switches (on, off); empty keeps the object's own

  void onStart() override { Init(); }
  void remapRefs(const eng::CloneMap& m) override;
  void Init();
  // A tap on one of the separate switches turns it over.
  void ClickUpdate(eng::GameObject* clicked) override;

 private:
  void ShowSwitch(eng::GameObject* sw, bool on);
};

}  // namespace game
