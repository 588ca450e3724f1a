#pragma once
// Plays all music and sound effects. A plain component (no game events) reached through its static Instance;
// it survives scene loads, so the first manager serves the whole program run and later copies remove themselves.
//
// Five sources: intro jingles, the normal and the rich music (the rich one takes over the main theme at the same
// playback position), one-shot effects and the looping swing sound. Every start sets its source's volume to 1 or
// 0 from the saved switch (SaveData.SEOnOff / BGMOnOff, non-zero means on).
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "game/core/sound_ids.h"

namespace game {

struct GameEventArgs;

class SoundManager : public eng::Component {
 public:
  ENG_CLONEABLE(SoundManager)
  using BGM = SoundBGM;
  using SE = SoundSE;
  static constexpr int kBGMCount = 5;
  static constexpr int kSECount = int(SE::NONE);  // identifiers with a file; NONE has none

  // File names under "sound/" (without extension); "" for NONE or a value out of range.
  static const char* BGMFileName(BGM bgm);
  static const char* SEFileName(SE se);

  // Empty until the first manager's creation hook.
  static SoundManager* Instance();
  // Instance by the scene singletons' name for the quiet lookup (this one is never searched for, so never logs).
  static SoundManager* InstanceOrNull() { return Instance(); }

  // Slow motion of the fatal hit.
  static constexpr float kSlowTimeScale = 0.65f;
  static constexpr float kSlowSeconds = 0.3f;  // game time

  // ---- effects ----
  virtual void PlaySE(SE se);
  virtual void PlaySE(SE se, float delayTime);  // after delayTime seconds of game time
  virtual void StopSE();

  // ---- music ----
  virtual void PlayBGM(BGM bgm, bool isRich = false);
  // A jingle on the intro source, then `bgm` on the normal music source when the jingle ends.
  virtual void PlayIntroBGM(SE intro, BGM bgm);
  // Switches between the normal and the rich source at the other's playback position.
  virtual void ChangeTimePlayBGM(BGM bgm, bool isRich);
  virtual void StopBGM();
  // Started by the caller on its own object. Fades the normal music source by `spd` per frame, then waits
  // `waittime` seconds and calls back.
  virtual eng::Task FadeOutBGM(float spd, float waittime, std::function<void()> callback);
  virtual void ChangeBgmVolume(float v);
  virtual void ChangeSeVolume(float v);
  virtual float GetBgmVolume();
  virtual bool IsPlayBGM();

  // ---- play ----
  virtual void StartSetAnchor();
  virtual void EndAnchor();
  // Called just before GameOver is sent with the fatal hit: slow motion, then the fall sound.
  virtual void GameOver(GameEventArgs* e);

  // ---- start-up loading ----
  // "sound/" + fileName under the identifier; an identifier out of range is ignored.
  void RegisterBGMClip(BGM bgm, std::string_view fileName);
  void RegisterSEClip(SE se, std::string_view fileName);
  void RegisterClip();
  eng::ClipRef BGMClip(BGM bgm) const;
  eng::ClipRef SEClip(SE se) const;

  // ---- tasks ----
  eng::Task HitSE();
  eng::Task DamageSE();
  eng::Task DeleyPlaySE(SE se, float delay_time);

  SoundManager() = default;
  SoundManager(const SoundManager&) = default;
  ~SoundManager() override;
  bool mayFreeLater() const override { return false; }  // the destructor may reset IsStart
  void onCreate() override;
  void onStart() override;
  void remapRefs(const eng::CloneMap& map) override;

  eng::Ref<eng::AudioSource> IntroSource;
  eng::Ref<eng::AudioSource> BGMSource;
  eng::Ref<eng::AudioSource> BGMSourceRich;
  eng::Ref<eng::AudioSource> SESource;
  eng::Ref<eng::AudioSource> LoopSESource;
  // Clip by identifier (the identifiers count from 0): filled once at start-up, read at every play.
  std::array<eng::ClipRef, kBGMCount> m_DictBGM;
  std::array<eng::ClipRef, kSECount> m_DictSE;

  // Start-up (clips, sources, the opening jingle) has been done in this program run. The manager lives until the
  // run ends, so its end also ends the run as far as sound goes (and a new engine in the same process, as in
  // tests, starts afresh).
  static inline bool IsStart = false;

 protected:
  static inline eng::Ref<SoundManager> mInstance;

 private:
  // 1 when the saved switch is on, else 0. No save data in the scene counts as on (the stored default).
  float SEVolume() const;
  float BGMVolume() const;
  eng::Task SlowMotionFall();
};

}  // namespace game
