#pragma once
// The restart prompt at launch after an interrupted run: yes keeps the restored run (the touch prompt then waits
// for the first play touch), no starts afresh. Also the digit count-down that scenes may use.
#include <string>
#include <vector>

#include "engine/core/task.h"
#include "game/sound/sound_manager.h"

namespace eng {
class Engine;
class GameObject;
}  // namespace eng

namespace game {

// A yes or no button of the prompt: clicked once the pointer went down on its collider; never reset.
class RestartButton : public eng::Component {
 public:
  ENG_CLONEABLE(RestartButton)
  bool IsClick() const { return mIsClick; }
  void onStart() override { mIsClick = false; }
  void onPointerDown(const eng::PointerEvent&) override { mIsClick = true; }

 private:
  bool mIsClick = false;
};

class RestartController : public eng::Component {
 public:
  ENG_CLONEABLE(RestartController)
  enum class ContinueDecision { NON = 0, YES = 1, NO = 2 };

  eng::Ref<RestartButton> mYesButton, mNoButton;
  eng::Ref<eng::GameObject> mTouchScreenText, mAnnounceText, mBg;
  SoundManager::SE mYesSE = SoundManager::SE::START_GAME;
  SoundManager::SE mNoSE = SoundManager::SE::START_GAME;
  // Title-menu buttons hidden while the prompt is open.
  eng::Ref<eng::GameObject> mLifeUpButton, mMapButton, mRecordButton, mOptionButton;
  ContinueDecision mDecision = ContinueDecision::NON;

  void Init(bool is_continue);
  void update() override;
};

// The title start-up's share of the restart: with an interrupted run saved (ContinueStep 2) the title leaves at
// once and the prompt on the object tagged "ContinueMenu" opens; otherwise the prompt stays closed. When the
// scene has no prompt to answer, a pending step is dropped, because the touch input ignores every touch while it
// is 2 and nothing else would ever clear it.
void OpenRestartPromptAtTitleStartUp(eng::Engine& e);

// Calls OpenRestartPromptAtTitleStartUp at the title panel's first frame; stands in for the full title start-up.
class TitleRestartStartUp : public eng::Component {
 public:
  ENG_CLONEABLE(TitleRestartStartUp)
  void onStart() override;
};

// Shows each digit sprite of the list for 1 s of game time on the object's sprite renderer.
class RestartCount : public eng::Component {
 public:
  ENG_CLONEABLE(RestartCount)
  std::vector<std::string> mNumberSpriteList;
  void CountStart();
  bool IsCountMoveEnd() const { return mIsCountMoveEnd; }

 private:
  eng::Task CountDown();
  bool mIsCountMoveEnd = false;
};

}  // namespace game
