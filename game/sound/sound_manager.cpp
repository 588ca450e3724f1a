#include "game/sound/sound_manager.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "game/core/object_base.h"
#include "game/data/save_data.h"

namespace game {

namespace {

constexpr std::array<const char*, SoundManager::kBGMCount> kBGMFiles = {
    "bgm002_title", "bgm001_main01", "bgm001_main02", "bgm002_menu", "bgm003_result",
};

constexpr std::array<const char*, SoundManager::kSECount> kSEFiles = {
    "jgl001_op01",    "se003_touch01",   "jgl002_start",  "se004_swing01",    "se005_collision01", "se007_item01",
    "se010_clear",    "se011_lockon",    "se009_fall01",  "se001_decision01", "se002_cancel01",    "se011_buy",
    "se006_damage01", "se008_meteo",     "jgl003_record", "se010_combo01",    "se010_combo02",     "se010_combo03",
    "se010_combo04",  "se012_ads",       "se013_reward",  "se017_bonus",      "se014_gold",        "se016_clear100",
    "se015_hiscore",  "se018_switch",    "se_tmp01",      "se_tmp02",         "se_tmp03",          "se_tmp04",
    "se_tmp05",       "se_tmp06",        "se_tmp07",      "se_tmp08",         "se_tmp09",          "se_tmp10",
    "se019_limitup",  "se020_starpiece", "se021_pause",   "se022_pause_off",  "se023_shutter",
};

float switchVolume(float saved) { return saved != 0 ? 1.f : 0.f; }

// The damage object's scene-object name, read through the weak reference alone so this file needs nothing of
// the hazards but their being components.
std::string damageObjectName(const DamageEventArgs& d) {
  if (auto o = d.DamageObject.weak().lock())
    if (auto* c = dynamic_cast<const eng::Component*>(o.get())) return c->gameObject().name();
  return {};
}

}  // namespace

const char* SoundManager::BGMFileName(BGM bgm) {
  const int i = int(bgm);
  return i >= 0 && i < kBGMCount ? kBGMFiles[size_t(i)] : "";
}

const char* SoundManager::SEFileName(SE se) {
  const int i = int(se);
  return i >= 0 && i < kSECount ? kSEFiles[size_t(i)] : "";
}

SoundManager* SoundManager::Instance() { return mInstance.get(); }

void SoundManager::onCreate() {
  if (SoundManager* first = mInstance.get(); first && first != this && !first->isDestroying()) {
    engine().destroy(&gameObject());
    return;
  }
  mInstance = this;
  engine().dontDestroyOnLoad(&gameObject());
}

SoundManager::~SoundManager() {
  // Compared by address: the reference already reads as empty while its target is being torn down.
  if (mInstance.raw() == this) IsStart = false;
}

void SoundManager::onStart() {
  if (IsStart) return;
  IsStart = true;
  RegisterClip();

  eng::GameObject& o = gameObject();
  auto add = [&o] {
    auto* s = o.addComponent<eng::AudioSource>();
    s->setPlayOnCreate(false);
    return s;
  };
  eng::AudioSource* loopSe = add();
  eng::AudioSource* intro = add();
  eng::AudioSource* bgm = add();
  eng::AudioSource* rich = add();
  eng::AudioSource* se = add();
  LoopSESource = loopSe;
  IntroSource = intro;
  BGMSource = bgm;
  BGMSourceRich = rich;
  SESource = se;

  // The opening jingle, and the title theme entering as it ends: music, so both follow the music switch.
  const float vol = BGMVolume();
  const eng::ClipRef jingle = SEClip(SE::START_GAME);
  intro->setVolume(vol);
  intro->setClip(jingle);
  intro->play();

  bgm->setVolume(vol);
  bgm->setLoop(true);
  bgm->setClip(BGMClip(BGM::TITLE));
  bgm->playDelayed(jingle ? jingle->length() : 0.f);

  rich->setVolume(vol);
  rich->setLoop(true);
  rich->setClip(BGMClip(BGM::MAINNEXT));
}

void SoundManager::remapRefs(const eng::CloneMap& map) {
  map.fix(IntroSource);
  map.fix(BGMSource);
  map.fix(BGMSourceRich);
  map.fix(SESource);
  map.fix(LoopSESource);
}

// ---- loading ----

namespace {

// The clip of "sound/" + fileName; the path is put together on the stack (the clips are opened ahead, so this is
// a look-up, 46 of them at start-up).
eng::ClipRef loadSound(eng::Audio* audio, std::string_view fileName) {
  if (!audio) return nullptr;
  constexpr std::string_view kFolder = "sound/";
  std::array<char, 96> path;
  if (kFolder.size() + fileName.size() > path.size())
    return audio->loadClip(std::string(kFolder) + std::string(fileName));
  std::copy(kFolder.begin(), kFolder.end(), path.begin());
  std::copy(fileName.begin(), fileName.end(), path.begin() + kFolder.size());
  return audio->loadClip(std::string_view(path.data(), kFolder.size() + fileName.size()));
}

}  // namespace

void SoundManager::RegisterBGMClip(BGM bgm, std::string_view fileName) {
  const int i = int(bgm);
  if (i >= 0 && i < kBGMCount) m_DictBGM[size_t(i)] = loadSound(engine().service<eng::Audio>(), fileName);
}

void SoundManager::RegisterSEClip(SE se, std::string_view fileName) {
  const int i = int(se);
  if (i >= 0 && i < kSECount) m_DictSE[size_t(i)] = loadSound(engine().service<eng::Audio>(), fileName);
}

void SoundManager::RegisterClip() {
  eng::Audio* audio = engine().service<eng::Audio>();
  for (int i = 0; i < kBGMCount; ++i) m_DictBGM[size_t(i)] = loadSound(audio, BGMFileName(BGM(i)));
  for (int i = 0; i < kSECount; ++i) m_DictSE[size_t(i)] = loadSound(audio, SEFileName(SE(i)));
}

eng::ClipRef SoundManager::BGMClip(BGM bgm) const {
  const int i = int(bgm);
  return i >= 0 && i < kBGMCount ? m_DictBGM[size_t(i)] : nullptr;
}

eng::ClipRef SoundManager::SEClip(SE se) const {
  const int i = int(se);
  return i >= 0 && i < kSECount ? m_DictSE[size_t(i)] : nullptr;
}

float SoundManager::SEVolume() const {
  SaveData* s = SaveData::InstanceOrNull();
  return switchVolume(s ? s->SEOnOff() : 1.f);
}

float SoundManager::BGMVolume() const {
  SaveData* s = SaveData::InstanceOrNull();
  return switchVolume(s ? s->BGMOnOff() : 1.f);
}

// ---- effects ----

void SoundManager::PlaySE(SE se) {
  if (se == SE::NONE) return;
  eng::AudioSource* src = SESource.get();
  if (!src) return;
  src->setVolume(SEVolume());
  src->playOneShot(SEClip(se));
}

void SoundManager::PlaySE(SE se, float delayTime) { startTask(DeleyPlaySE(se, delayTime)); }

eng::Task SoundManager::DeleyPlaySE(SE se, float delay_time) {
  co_await eng::WaitSeconds{delay_time};
  PlaySE(se);
}

void SoundManager::StopSE() {
  if (eng::AudioSource* src = SESource.get()) {
    src->setVolume(1);
    src->stop();
  }
}

// ---- music ----

void SoundManager::PlayBGM(BGM bgm, bool isRich) {
  eng::AudioSource* target = (isRich ? BGMSourceRich : BGMSource).get();
  eng::AudioSource* other = (isRich ? BGMSource : BGMSourceRich).get();
  // One piece of music at a time: a jingle still sounding goes too.
  if (other) other->stop();
  if (eng::AudioSource* intro = IntroSource.get()) intro->stop();
  if (!target) return;
  target->setTime(0);
  target->setVolume(BGMVolume());
  target->setClip(BGMClip(bgm));
  target->play();
}

void SoundManager::ChangeTimePlayBGM(BGM bgm, bool isRich) {
  eng::AudioSource* target = (isRich ? BGMSourceRich : BGMSource).get();
  eng::AudioSource* other = (isRich ? BGMSource : BGMSourceRich).get();
  if (!target || target->isPlaying()) return;
  // The clip first: a new clip rewinds the source.
  target->setClip(BGMClip(bgm));
  target->setVolume(BGMVolume());
  if (other) {
    // The other theme sounds on until this one's stream has the place: the change never leaves a gap.
    target->playFrom(*other);
  } else {
    target->setTime(0);
    target->play();
  }
}

void SoundManager::PlayIntroBGM(SE intro, BGM bgm) {
  const float vol = BGMVolume();
  // The jingle and then `bgm` replace whatever music plays, the rich variant included.
  if (eng::AudioSource* rich = BGMSourceRich.get()) rich->stop();
  const eng::ClipRef jingle = SEClip(intro);
  if (eng::AudioSource* src = IntroSource.get()) {
    src->setVolume(vol);
    src->setClip(jingle);
    src->play();
  }
  if (eng::AudioSource* src = BGMSource.get()) {
    src->setLoop(true);
    src->setClip(BGMClip(bgm));
    src->setVolume(vol);
    src->playDelayed(jingle ? jingle->length() : 0.f);
  }
}

void SoundManager::StopBGM() {
  for (eng::AudioSource* src : {BGMSource.get(), BGMSourceRich.get()}) {
    if (!src) continue;
    src->setTime(0);
    src->setVolume(1);
    src->stop();
  }
  if (eng::AudioSource* src = LoopSESource.get()) src->stop();
  if (eng::AudioSource* src = IntroSource.get()) src->stop();
}

eng::Task SoundManager::FadeOutBGM(float spd, float waittime, std::function<void()> callback) {
  // Runs on the caller's object: the manager is held weakly and looked up again after every wait.
  const eng::Ref<SoundManager> self(this);
  for (;;) {
    SoundManager* sm = self.get();
    eng::AudioSource* bgm = sm ? sm->BGMSource.get() : nullptr;
    if (!bgm || !(bgm->volume() > 0)) break;
    float v = bgm->volume() - spd;
    if (v <= 0) {
      v = 0;
      bgm->stop();
      if (eng::AudioSource* loop = sm->LoopSESource.get()) loop->stop();
    }
    bgm->setVolume(v);
    co_await eng::NextFrame{};
  }
  co_await eng::WaitSeconds{waittime};
  if (callback) callback();
}

void SoundManager::ChangeBgmVolume(float v) {
  for (eng::AudioSource* src : {IntroSource.get(), BGMSource.get(), BGMSourceRich.get()})
    if (src) src->setVolume(v);
}

void SoundManager::ChangeSeVolume(float v) {
  if (eng::AudioSource* src = SESource.get()) src->setVolume(v);
}

float SoundManager::GetBgmVolume() {
  eng::AudioSource* src = BGMSource.get();
  return src ? src->volume() : 0.f;
}

bool SoundManager::IsPlayBGM() {
  eng::AudioSource* a = BGMSource.get();
  eng::AudioSource* b = BGMSourceRich.get();
  return (a && a->isPlaying()) || (b && b->isPlaying());
}

// ---- play ----

void SoundManager::StartSetAnchor() {
  PlaySE(SE::ANCORSET);
  eng::AudioSource* src = LoopSESource.get();
  if (!src) return;
  src->setLoop(true);
  src->setClip(SEClip(SE::ROTATION_LOOP));
  src->setVolume(SEVolume());
  src->play();  // from the top, also when it was still sounding
}

void SoundManager::EndAnchor() {
  if (eng::AudioSource* src = LoopSESource.get()) src->stop();
}

void SoundManager::GameOver(GameEventArgs* e) {
  auto* d = dynamic_cast<DamageEventArgs*>(e);
  if (!d) return;
  const std::string name = damageObjectName(*d);
  const bool hazard = name.find("Meteor") != std::string::npos || name.find("Fire") != std::string::npos;
  if (hazard) startTask(DamageSE(), "DamageSE");
  else startTask(HitSE(), "HitSE");
}

// Hits on planets and gimmicks, and on meteors and fire, are told apart so each can get its own treatment;
// for now both play the same slow motion and fall.
eng::Task SoundManager::HitSE() { return SlowMotionFall(); }
eng::Task SoundManager::DamageSE() { return SlowMotionFall(); }

eng::Task SoundManager::SlowMotionFall() {
  engine().setTimeScale(kSlowTimeScale);
  co_await eng::WaitSeconds{kSlowSeconds};
  // Only the slow motion is lifted: a pause or a tutorial freeze set meanwhile keeps its time scale.
  if (engine().time().timeScale == kSlowTimeScale) engine().setTimeScale(1);
  PlaySE(SE::DAMEGE_FALL);
}

}  // namespace game
