#pragma once
// Stops and resumes play. A pause freezes time and opens the pause menu; pressing a pause button again starts a
// three-step count-down in real time, after which play resumes. The same count-down resumes a continued run.
#include <array>
#include <string>
#include <vector>

#include "engine/core/task.h"
#include "game/core/object_base.h"
#include "game/core/play_pause.h"

namespace eng {
class SpriteRenderer;
}

namespace game {

class PauseManager : public MySingletonObjectBase<PauseManager> {
 public:
  PauseManager() { PlayPause::Install(&Paused, &ShowSceneButton); }

  eng::Ref<eng::GameObject> ButtonObject;      // the pause button shown during play
  eng::Ref<eng::GameObject> MenuObject;        // root of the pause overlay
  eng::Ref<eng::GameObject> MenuButtonObject;  // the buttons of the pause menu
  eng::Ref<eng::GameObject> MenuBg, MenuTitle, MenuText, TextRubi;
  eng::Ref<eng::SpriteRenderer> TimerNumSprite;  // the count-down digit
  std::array<std::string, 4> SpriteNum{};        // count-down digits; 1, 2 and 3 are used
  std::vector<eng::Ref<eng::GameObject>> mDebugButton;
  float time = 0;  // real-time reference of the count-down
  int num = 0;     // count-down steps left; 0 when none runs
  float mSpeed = 1;
  float OriginalVolume = 0;
  bool IsPause = false;     // also true during the count-down
  bool IsContinue = false;  // the running count-down resumes a continued run

  // The flag the rest of the game consults; false when there is no pause manager.
  static bool Paused() {
    PauseManager* p = InstanceOrNull();
    return p && p->IsPause;
  }

  void OnClick();
  virtual void StartContinue();
  virtual void ShowButton();

  void GameOver(GameEventArgs* e) override;
  void onSingletonCreate() override;
  void onStart() override;
  void update() override;
  void remapRefs(const eng::CloneMap& map) override;

 private:
  static void Show(const eng::Ref<eng::GameObject>& o, bool on);
  static void ShowSceneButton();  // PlayPause::ShowButton: the scene's pause manager shows its button
  void ShowDigit(int n);
  eng::Task ShowAnime();
};

}  // namespace game
