#pragma once
// Plays all music and sound effects. A plain component reached through its static Instance; survives scene
// loads. (Interface complete; the playback itself is finished together with the swing play.)
#include <functional>

#include "engine/core/object.h"
#include "engine/core/task.h"

namespace game {

struct GameEventArgs;

class SoundManager : public eng::Component {
 public:
  ENG_CLONEABLE(SoundManager)
  enum class BGM { TITLE = 0, MAIN = 1, MAINNEXT = 2, MENU = 3, RESULT = 4 };
  enum class SE {
    START_GAME = 0, ANCORSET, START, ROTATION_LOOP, OBJECT_HIT, GET_COIN, CLEAR_PLANET, LOCKON_PLANET, DAMEGE_FALL,
    DECISION01, CANCEL01, BUY, METEOR_HIT, METEOR_POP, RECORD, COMBO_01, COMBO_02, COMBO_03, COMBO_04, ADS, REWARD,
    BONUS, GOLD, CLEAR100, HISCORE, SWITCH, TMP01, TMP02, TMP03, TMP04, TMP05, TMP06, TMP07, TMP08, TMP09, TMP10,
    LIMIT_UP, STAR_PIECE, PAUSE, PAUSE_OFF, SHUTTER, NONE
  };

  static SoundManager* Instance();

  virtual void PlaySE(SE se) { (void)se; }
  virtual void PlaySE(SE se, float delayTime) { (void)se; (void)delayTime; }
  virtual void StopSE() {}
  virtual void PlayBGM(BGM bgm, bool isRich) { (void)bgm; (void)isRich; }
  virtual void PlayIntroBGM(SE intro, BGM bgm) { (void)intro; (void)bgm; }
  virtual void ChangeTimePlayBGM(BGM bgm, bool isRich) { (void)bgm; (void)isRich; }
  virtual void StopBGM() {}
  virtual eng::Task FadeOutBGM(float spd, float waittime, std::function<void()> callback);
  virtual void ChangeBgmVolume(float v) { (void)v; }
  virtual void ChangeSeVolume(float v) { (void)v; }
  virtual float GetBgmVolume() { return 1.f; }
  virtual bool IsPlayBGM() { return false; }
  virtual void StartSetAnchor() {}
  virtual void EndAnchor() {}
  virtual void GameOver(GameEventArgs* e) { (void)e; }

  void onCreate() override;

 protected:
  static inline eng::Ref<SoundManager> mInstance;
};

}  // namespace game
