// The sound manager and the effect player, on the null audio device with small tone files of known length.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/storage/kv_store.h"
#include "game/core/data_load_manager.h"
#include "game/core/event_manager.h"
#include "game/core/object_base.h"
#include "game/data/save_data.h"
#include "game/sound/se_player.h"
#include "game/sound/sound_manager.h"
#include "tests/support/held_disk.h"

namespace {

namespace fs = std::filesystem;
using game::SoundManager;
using BGM = SoundManager::BGM;
using SE = SoundManager::SE;

constexpr float kFrame = 1.f / 60.f;
constexpr float kEps = 1e-3f;

// Lengths chosen so delays and positions are easy to read off. The main themes are long enough for a
// change-over late in the loop.
struct ToneFile {
  const char* name;
  float seconds;
};
const ToneFile kTones[] = {
    {"jgl001_op01", 0.5f},  {"bgm002_title", 4.f},      {"bgm001_main01", 48.f},  {"bgm001_main02", 48.f},
    {"bgm003_result", 3.f}, {"jgl003_record", 1.f},     {"se003_touch01", 0.1f},  {"se004_swing01", 1.f},
    {"se009_fall01", 0.5f}, {"se001_decision01", 0.2f}, {"se002_cancel01", 0.2f},
};

const std::string kMissing = "se014_gold";  // SE::GOLD

void writeTone(const fs::path& file, float seconds) {
  const int rate = eng::Audio::kSampleRate;
  std::vector<std::int16_t> pcm(size_t(seconds * rate));
  for (size_t i = 0; i < pcm.size(); ++i)
    pcm[i] = std::int16_t(8000 * std::sin(2 * std::numbers::pi * 440 * double(i) / rate));
  const std::vector<std::uint8_t> bytes = eng::encodeWav(eng::AudioClip(std::move(pcm), 1, rate));
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The manager as the game uses it, noting every effect it is asked to play (delayed ones when they sound).
struct RecordingSound : SoundManager {
  ENG_CLONEABLE(RecordingSound)
  using SoundManager::PlaySE;
  std::vector<std::pair<long long, SE>> played;  // frame, effect
  void PlaySE(SE se) override {
    played.push_back({engine().time().frameCount, se});
    SoundManager::PlaySE(se);
  }
  bool heard(SE se) const {
    return std::any_of(played.begin(), played.end(), [se](const auto& p) { return p.second == se; });
  }
};

// Something else that starts the fade on its own object, as the start bar does.
struct Host : eng::Component {
  ENG_CLONEABLE(Host)
};

struct Sound : ::testing::Test {
  static inline fs::path dir;
  static void SetUpTestSuite() {
    dir = fs::temp_directory_path() / ("rs_sound_test_" + std::to_string(::getpid()));
    fs::create_directories(dir / "sound");
    // Every file of the tables but one, so that one shows what a missing sound does.
    std::vector<std::string> names;
    for (int i = 0; i < SoundManager::kBGMCount; ++i) names.push_back(SoundManager::BGMFileName(BGM(i)));
    for (int i = 0; i < SoundManager::kSECount; ++i) names.push_back(SoundManager::SEFileName(SE(i)));
    for (const std::string& n : names) {
      if (n == kMissing) continue;
      float seconds = 0.05f;
      for (const ToneFile& t : kTones)
        if (n == t.name) seconds = t.seconds;
      writeTone(dir / "sound" / (n + ".wav"), seconds);
    }
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  testing_support::HeldDisk disk;  // outlives the engines, whose streamers may read through it
  std::unique_ptr<eng::Engine> engine;
  eng::Engine* e = nullptr;
  eng::Audio* audio = nullptr;
  RecordingSound* sm = nullptr;

  void SetUp() override { fresh(); }

  // A new program run: a new engine, and the manager's once-per-run start-up not yet done.
  void fresh() {
    sm = nullptr;
    engine.reset();
    // Each engine is a program run of its own: its manager's end clears the once-per-run start-up.
    EXPECT_FALSE(SoundManager::IsStart);
    engine = std::make_unique<eng::Engine>();
    e = engine.get();
    e->setStore(std::make_unique<eng::MemoryStore>());
    e->resources().setRoot(dir.string());
    audio = e->addModule(std::make_unique<eng::Audio>(*e, eng::Audio::Output::Null));
    e->registerScene(0, "sound", [](eng::Engine& en) {
      eng::GameObject* sys = en.createObject("GameSystem");
      sys->addComponent<game::EventManager>();
      sys->addComponent<game::DataLoadManager>();
      sys->addComponent<game::SaveData>();
      en.createObject("SoundManager")->addComponent<RecordingSound>();
    });
  }

  void boot(float seOnOff = 1, float bgmOnOff = 1) {
    e->store().setFloat("SEOnOff", seOnOff);
    e->store().setFloat("BGMOnOff", bgmOnOff);
    e->loadScene(0);
    e->frame();
    sm = dynamic_cast<RecordingSound*>(SoundManager::Instance());
    ASSERT_NE(sm, nullptr);
    ASSERT_NE(sm->BGMSource.get(), nullptr);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) e->frame();
  }
  // Loudest sample over the next n frames.
  float peakOver(int n) {
    float p = 0;
    for (int i = 0; i < n; ++i) {
      e->frame();
      p = std::max(p, audio->nullDevice()->lastPeak());
    }
    return p;
  }
  eng::AudioSource& intro() { return *sm->IntroSource; }
  eng::AudioSource& bgm() { return *sm->BGMSource; }
  eng::AudioSource& rich() { return *sm->BGMSourceRich; }
  eng::AudioSource& se() { return *sm->SESource; }
  eng::AudioSource& loop() { return *sm->LoopSESource; }
};

TEST_F(Sound, StartUpPlaysTheJingleThenTheTitleThemeAndPreparesTheRichSource) {
  boot();
  // Five sources in their fixed order, none starting by itself.
  const std::vector<eng::AudioSource*> sources = sm->gameObject().getComponents<eng::AudioSource>();
  ASSERT_EQ(sources.size(), 5u);
  EXPECT_EQ(sources[0], &loop());
  EXPECT_EQ(sources[1], &intro());
  EXPECT_EQ(sources[2], &bgm());
  EXPECT_EQ(sources[3], &rich());
  EXPECT_EQ(sources[4], &se());
  for (auto* s : sources) EXPECT_FALSE(s->playOnCreate());

  ASSERT_NE(intro().clip(), nullptr);
  EXPECT_EQ(intro().clip(), sm->SEClip(SE::START_GAME));
  EXPECT_TRUE(intro().isPlaying());
  EXPECT_EQ(bgm().clip(), sm->BGMClip(BGM::TITLE));
  EXPECT_TRUE(bgm().loop());
  EXPECT_TRUE(bgm().isPlaying());  // waiting for the jingle to end
  EXPECT_NEAR(bgm().time(), 0, kEps);
  EXPECT_EQ(rich().clip(), sm->BGMClip(BGM::MAINNEXT));
  EXPECT_TRUE(rich().loop());
  EXPECT_FALSE(rich().isPlaying());
  EXPECT_FALSE(loop().isPlaying());

  // The title theme enters as the 0.5 s jingle ends.
  frames(59);
  EXPECT_FALSE(intro().isPlaying());
  EXPECT_NEAR(bgm().time(), 60 * kFrame - 0.5f, kEps);

  // Every table row was looked up; rows without a file keep an empty clip that plays nothing.
  EXPECT_EQ(sm->m_DictBGM.size(), size_t(SoundManager::kBGMCount));
  EXPECT_EQ(sm->m_DictSE.size(), size_t(SoundManager::kSECount));
  EXPECT_EQ(sm->SEClip(SE::GOLD), nullptr);
  sm->PlaySE(SE::GOLD);
  EXPECT_FALSE(se().isPlaying());
}

TEST_F(Sound, EveryStartTakesItsVolumeFromItsSwitch) {
  struct Case {
    float seOnOff, bgmOnOff;
  };
  for (const Case c : {Case{1, 1}, Case{0, 1}, Case{1, 0}, Case{0, 0}, Case{0.5f, -1}}) {
    SCOPED_TRACE(::testing::Message() << "SEOnOff " << c.seOnOff << " BGMOnOff " << c.bgmOnOff);
    fresh();
    boot(c.seOnOff, c.bgmOnOff);
    const float seVol = c.seOnOff != 0 ? 1.f : 0.f;
    const float bgmVol = c.bgmOnOff != 0 ? 1.f : 0.f;
    // The start-up jingle and both music sources are music: they follow the music switch.
    EXPECT_EQ(intro().volume(), bgmVol);
    EXPECT_EQ(bgm().volume(), bgmVol);
    EXPECT_EQ(rich().volume(), bgmVol);

    sm->PlaySE(SE::DECISION01);
    EXPECT_EQ(se().volume(), seVol);
    sm->StartSetAnchor();
    EXPECT_EQ(loop().volume(), seVol);
    sm->PlayBGM(BGM::MAIN, false);
    EXPECT_EQ(bgm().volume(), bgmVol);
    sm->ChangeTimePlayBGM(BGM::MAINNEXT, true);
    EXPECT_EQ(rich().volume(), bgmVol);
    sm->PlayIntroBGM(SE::RECORD, BGM::RESULT);
    EXPECT_EQ(intro().volume(), bgmVol);
    EXPECT_EQ(bgm().volume(), bgmVol);
  }
}

TEST_F(Sound, SwitchedOffSourcesPlayButStaySilent) {
  boot(0, 0);
  sm->StartSetAnchor();
  sm->PlaySE(SE::DECISION01);
  EXPECT_EQ(peakOver(40), 0.f);  // jingle, title theme, swing loop and effect all running
  EXPECT_TRUE(bgm().isPlaying());
  EXPECT_TRUE(loop().isPlaying());
  sm->PlayBGM(BGM::MAIN, false);
  sm->PlayIntroBGM(SE::RECORD, BGM::RESULT);
  EXPECT_EQ(peakOver(90), 0.f);
  EXPECT_TRUE(sm->IsPlayBGM());
}

TEST_F(Sound, TheStartUpMusicIsHeardExactlyWhenTheMusicSwitchIsOn) {
  struct Case {
    float seOnOff, bgmOnOff;
    bool heard;
  };
  for (const Case c : {Case{0, 1, true}, Case{1, 0, false}, Case{1, 1, true}}) {
    SCOPED_TRACE(::testing::Message() << "SEOnOff " << c.seOnOff << " BGMOnOff " << c.bgmOnOff);
    fresh();
    boot(c.seOnOff, c.bgmOnOff);
    const float peak = peakOver(45);  // the jingle, then the title theme
    if (c.heard) EXPECT_GT(peak, 0.1f);
    else EXPECT_EQ(peak, 0.f);
    EXPECT_TRUE(bgm().isPlaying());
  }
}

// The application going to the background and coming back: silence meanwhile, then the music goes on where it
// was at the volume the player left it at: on, switched off in the options, or lowered by the game's pause.
TEST_F(Sound, AfterTheAppPauseTheMusicGoesOnWhereItWasAtThePlayersVolume) {
  constexpr float kTone = 8000.f / 32768.f;  // the test tones' peak
  struct Case {
    const char* name;
    std::function<void(Sound&)> set;
    float volume;
  };
  const Case cases[] = {
      {"music on", [](Sound&) {}, 1.f},
      {"music switched off",
       [](Sound& t) {
         t.e->store().setFloat("BGMOnOff", 0);
         t.sm->ChangeBgmVolume(0);
       },
       0.f},
      {"lowered by the pause", [](Sound& t) { t.sm->ChangeBgmVolume(0.22f); }, 0.22f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    boot();
    sm->PlayBGM(BGM::MAIN, false);
    frames(20);
    c.set(*this);
    frames(5);
    const float at = bgm().time();
    e->appPause(true);
    EXPECT_EQ(peakOver(30), 0.f);
    EXPECT_FLOAT_EQ(bgm().time(), at);
    e->appPause(false);
    EXPECT_EQ(bgm().volume(), c.volume);
    frames(1);
    EXPECT_NEAR(bgm().time(), at + kFrame, kEps);
    EXPECT_NEAR(peakOver(10), c.volume * kTone, 1e-3f);
  }
}

TEST_F(Sound, TwoPiecesOfMusicNeverPlayAtOnce) {
  boot();
  ASSERT_TRUE(intro().isPlaying());
  sm->PlayBGM(BGM::MENU, false);
  EXPECT_FALSE(intro().isPlaying()) << "the start-up jingle gives way";
  EXPECT_FALSE(rich().isPlaying());
  sm->ChangeTimePlayBGM(BGM::MAINNEXT, true);
  sm->PlayIntroBGM(SE::RECORD, BGM::RESULT);
  EXPECT_FALSE(rich().isPlaying()) << "the jingle and its theme replace the rich music";
  for (int i = 0; i < 120; ++i) {
    e->frame();
    const int sounding = int(intro().isPlaying()) + int(bgm().isPlaying() && bgm().time() > 0) +
                         int(rich().isPlaying());
    ASSERT_LE(sounding, 1) << "frame " << i;
  }
  EXPECT_TRUE(bgm().isPlaying());
}

TEST_F(Sound, PlayingNoneChangesNothing) {
  boot();
  sm->ChangeSeVolume(0.3f);
  sm->PlaySE(SE::NONE);
  EXPECT_FALSE(se().isPlaying());
  EXPECT_FLOAT_EQ(se().volume(), 0.3f);
  sm->PlaySE(SE::DECISION01);
  EXPECT_TRUE(se().isPlaying());
  EXPECT_EQ(se().volume(), 1.f);
  sm->StopSE();
  EXPECT_FALSE(se().isPlaying());
}

TEST_F(Sound, DelayedEffectsWaitGameTime) {
  struct Case {
    float timeScale;
    int frames;  // frames until 0.5 s of game time have passed
  };
  for (const Case c : {Case{1, 30}, Case{0.5f, 60}}) {
    SCOPED_TRACE(c.timeScale);
    fresh();
    boot();
    e->setTimeScale(c.timeScale);
    const long long from = e->time().frameCount;
    sm->PlaySE(SE::CANCEL01, 0.5f);
    frames(c.frames - 2);
    EXPECT_FALSE(sm->heard(SE::CANCEL01));
    frames(4);
    ASSERT_EQ(sm->played.size(), 1u);
    EXPECT_EQ(sm->played[0].second, SE::CANCEL01);
    EXPECT_NEAR(double(sm->played[0].first - from), c.frames, 1);
    EXPECT_TRUE(se().isPlaying());
  }
}

TEST_F(Sound, PlayBGMStartsItsSourceFromTheTopAndStopsTheOther) {
  boot();
  sm->PlayBGM(BGM::MAIN);
  EXPECT_EQ(bgm().clip(), sm->BGMClip(BGM::MAIN));
  frames(30);
  EXPECT_NEAR(bgm().time(), 0.5f, kEps);
  sm->PlayBGM(BGM::MAIN, false);  // the same theme again restarts it
  EXPECT_NEAR(bgm().time(), 0, kEps);
  EXPECT_TRUE(bgm().isPlaying());

  frames(30);
  sm->PlayBGM(BGM::MAINNEXT, true);
  EXPECT_FALSE(bgm().isPlaying());
  EXPECT_TRUE(rich().isPlaying());
  EXPECT_EQ(rich().clip(), sm->BGMClip(BGM::MAINNEXT));
  EXPECT_NEAR(rich().time(), 0, kEps);
  sm->PlayBGM(BGM::TITLE, false);
  EXPECT_FALSE(rich().isPlaying());
  EXPECT_EQ(bgm().clip(), sm->BGMClip(BGM::TITLE));
  EXPECT_NEAR(bgm().time(), 0, kEps);
}

TEST_F(Sound, ChangeTimePlayBGMCarriesThePlaybackPositionAcross) {
  boot();
  sm->PlayBGM(BGM::MAIN, false);
  bgm().setTime(42.5f);
  sm->ChangeTimePlayBGM(BGM::MAINNEXT, true);
  EXPECT_FALSE(bgm().isPlaying());
  ASSERT_TRUE(rich().isPlaying());
  EXPECT_EQ(rich().clip(), sm->BGMClip(BGM::MAINNEXT));
  EXPECT_NEAR(rich().time(), 42.5f, kEps);

  frames(30);
  EXPECT_NEAR(rich().time(), 43.f, kEps);
  sm->ChangeTimePlayBGM(BGM::MAINNEXT, true);  // already playing: no restart, no jump
  EXPECT_NEAR(rich().time(), 43.f, kEps);
  EXPECT_FALSE(bgm().isPlaying());

  // And back to the plain theme after a hit.
  sm->ChangeTimePlayBGM(BGM::MAIN, false);
  EXPECT_FALSE(rich().isPlaying());
  ASSERT_TRUE(bgm().isPlaying());
  EXPECT_EQ(bgm().clip(), sm->BGMClip(BGM::MAIN));
  EXPECT_NEAR(bgm().time(), 43.f, kEps);
  frames(60);
  EXPECT_NEAR(bgm().time(), 44.f, kEps);

  // The target still holding another theme (the title from start-up) takes the new one at the position too.
  fresh();
  boot();
  sm->PlayBGM(BGM::MAINNEXT, true);
  rich().setTime(30.f);
  ASSERT_EQ(bgm().clip(), sm->BGMClip(BGM::TITLE));
  sm->ChangeTimePlayBGM(BGM::MAIN, false);
  EXPECT_EQ(bgm().clip(), sm->BGMClip(BGM::MAIN));
  EXPECT_NEAR(bgm().time(), 30.f, kEps);
  EXPECT_FALSE(rich().isPlaying());
}

TEST_F(Sound, PlayIntroBGMLeadsIntoTheMusicAndStopsTheRichSource) {
  boot();
  sm->PlayBGM(BGM::MAIN, false);
  sm->ChangeTimePlayBGM(BGM::MAINNEXT, true);
  sm->PlayIntroBGM(SE::RECORD, BGM::RESULT);
  EXPECT_TRUE(intro().isPlaying());
  EXPECT_EQ(intro().clip(), sm->SEClip(SE::RECORD));
  EXPECT_EQ(bgm().clip(), sm->BGMClip(BGM::RESULT));
  EXPECT_TRUE(bgm().loop());
  EXPECT_TRUE(bgm().isPlaying());
  frames(30);
  EXPECT_NEAR(bgm().time(), 0, kEps);  // still inside the 1 s jingle
  frames(60);
  EXPECT_FALSE(intro().isPlaying());
  EXPECT_NEAR(bgm().time(), 0.5f, kEps);
  EXPECT_FALSE(rich().isPlaying());
}

TEST_F(Sound, StopBGMStopsMusicJingleAndSwingButNotEffects) {
  boot();
  sm->StartSetAnchor();
  sm->PlayBGM(BGM::MAIN, false);
  sm->ChangeBgmVolume(0.22f);
  EXPECT_FLOAT_EQ(sm->GetBgmVolume(), 0.22f);
  EXPECT_FLOAT_EQ(intro().volume(), 0.22f);
  EXPECT_FLOAT_EQ(rich().volume(), 0.22f);
  frames(10);
  sm->PlaySE(SE::DECISION01);
  sm->StopBGM();
  EXPECT_FALSE(sm->IsPlayBGM());
  EXPECT_FALSE(intro().isPlaying());
  EXPECT_FALSE(loop().isPlaying());
  EXPECT_TRUE(se().isPlaying());  // effects ring on
  EXPECT_EQ(bgm().volume(), 1.f);
  EXPECT_EQ(rich().volume(), 1.f);
  EXPECT_NEAR(bgm().time(), 0, kEps);
}

TEST_F(Sound, SwingLoopStartsWithTheAnchorAndStopsWhenItEnds) {
  boot();
  sm->StartSetAnchor();
  EXPECT_TRUE(sm->heard(SE::ANCORSET));
  EXPECT_EQ(loop().clip(), sm->SEClip(SE::ROTATION_LOOP));
  EXPECT_TRUE(loop().loop());
  frames(90);  // past the end of the 1 s loop
  EXPECT_TRUE(loop().isPlaying());
  EXPECT_NEAR(loop().time(), 0.5f, kEps);
  sm->StartSetAnchor();  // a new anchor restarts the swing
  EXPECT_NEAR(loop().time(), 0, kEps);
  EXPECT_TRUE(loop().isPlaying());
  sm->EndAnchor();
  EXPECT_FALSE(loop().isPlaying());
  EXPECT_TRUE(sm->IsPlayBGM());  // the music is not the anchor's business
}

TEST_F(Sound, FatalHitSlowsTimeThenRestoresItAndPlaysTheFall) {
  // Only a damage argument counts.
  {
    boot();
    game::GameEventArgs plain;
    sm->GameOver(nullptr);
    sm->GameOver(&plain);
    EXPECT_EQ(e->time().timeScale, 1.f);
    frames(60);
    EXPECT_FALSE(sm->heard(SE::DAMEGE_FALL));
  }
  fresh();
  boot();
  game::DamageEventArgs hit;
  const long long from = e->time().frameCount;
  sm->GameOver(&hit);
  EXPECT_FLOAT_EQ(e->time().timeScale, SoundManager::kSlowTimeScale);
  frames(20);
  EXPECT_FLOAT_EQ(e->time().timeScale, SoundManager::kSlowTimeScale);
  EXPECT_FALSE(sm->heard(SE::DAMEGE_FALL));
  long long back = -1;
  for (int i = 0; i < 20 && back < 0; ++i) {
    e->frame();
    if (e->time().timeScale == 1.f) back = e->time().frameCount - from;
  }
  // 0.3 s of game time at 0.65 is about 0.46 s of real time: 28 frames.
  EXPECT_NEAR(double(back), 0.3 / (0.65 / 60), 1);
  ASSERT_TRUE(sm->heard(SE::DAMEGE_FALL));
  EXPECT_EQ(sm->played.back().first - from, back);
  EXPECT_TRUE(se().isPlaying());
}

// Sets the time scale to 0 in the frame ticks of one frame, as a pause button pressed then would.
struct PauseAt : eng::Component {
  ENG_CLONEABLE(PauseAt)
  long long frame = -1;
  void update() override {
    if (engine().time().frameCount == frame) engine().setTimeScale(0);
  }
};

TEST_F(Sound, TheSlowMotionNeverLiftsAPauseSetMeanwhile) {
  // Whichever frame the pause comes in, the slow motion's end included, the game stays paused.
  for (int k = 1; k <= 35; ++k) {
    SCOPED_TRACE(::testing::Message() << "pause " << k << " frames after the hit");
    fresh();
    boot();
    auto* pauser = e->createObject("Pauser")->addComponent<PauseAt>();
    game::DamageEventArgs hit;
    pauser->frame = e->time().frameCount + k;
    sm->GameOver(&hit);
    frames(60);
    EXPECT_EQ(e->time().timeScale, 0.f);
  }
}

TEST_F(Sound, FadeOutLowersTheNormalMusicEachFrameThenCallsBack) {
  boot();
  sm->PlayBGM(BGM::MAIN, false);
  sm->StartSetAnchor();
  Host* host = e->createObject("StartBar")->addComponent<Host>();
  int calls = 0;
  host->startTask(sm->FadeOutBGM(0.25f, 0.5f, [&] { ++calls; }));
  std::vector<float> volumes{bgm().volume()};
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(bgm().isPlaying());
    e->frame();
    volumes.push_back(bgm().volume());
  }
  EXPECT_EQ(volumes, (std::vector<float>{0.75f, 0.5f, 0.25f, 0.f}));
  EXPECT_FALSE(bgm().isPlaying());
  EXPECT_FALSE(loop().isPlaying());
  frames(28);
  EXPECT_EQ(calls, 0);
  frames(4);
  EXPECT_EQ(calls, 1);
  frames(30);
  EXPECT_EQ(calls, 1);

  // Speed 1 (the start bar): the music is gone at once, and the theme played in the callback comes in full.
  sm->PlayBGM(BGM::TITLE, false);
  host->startTask(sm->FadeOutBGM(1.f, 0.8f, [this] { sm->PlayBGM(BGM::MAIN, false); }));
  EXPECT_FALSE(bgm().isPlaying());
  EXPECT_EQ(bgm().volume(), 0.f);
  frames(55);
  EXPECT_TRUE(bgm().isPlaying());
  EXPECT_EQ(bgm().clip(), sm->BGMClip(BGM::MAIN));
  EXPECT_EQ(bgm().volume(), 1.f);
}

TEST_F(Sound, FadeOutOfSilentMusicGoesStraightToTheWait) {
  boot(1, 0);
  sm->PlayBGM(BGM::MAIN, false);  // volume 0 from the switch
  Host* host = e->createObject("StartBar")->addComponent<Host>();
  int calls = 0;
  host->startTask(sm->FadeOutBGM(0.1f, 0.5f, [&] { ++calls; }));
  frames(28);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(bgm().isPlaying());  // nothing to fade, so nothing was stopped
  frames(4);
  EXPECT_EQ(calls, 1);
}

TEST_F(Sound, OnlyRichSourcePlayingIsStillMusicAndIsNotFaded) {
  boot();
  sm->PlayBGM(BGM::MAINNEXT, true);
  EXPECT_FALSE(bgm().isPlaying());
  EXPECT_TRUE(sm->IsPlayBGM());
  Host* host = e->createObject("Bar")->addComponent<Host>();
  host->startTask(sm->FadeOutBGM(1.f, 0.f, nullptr));
  frames(2);
  EXPECT_TRUE(rich().isPlaying());
  EXPECT_EQ(rich().volume(), 1.f);
}

TEST_F(Sound, ALaterSceneKeepsTheFirstManagerAndItsMusic) {
  boot();
  SoundManager* first = SoundManager::Instance();
  frames(59);
  const float before = bgm().time();
  EXPECT_GT(before, 0.4f);
  e->loadScene(0);  // the scene brings its own manager again
  e->frame();
  EXPECT_EQ(SoundManager::Instance(), first);
  frames(1);
  EXPECT_EQ(e->findObjectsOfType<SoundManager>().size(), 1u);
  EXPECT_TRUE(bgm().isPlaying());
  EXPECT_NEAR(bgm().time(), before + 2 * kFrame, kEps);  // not restarted by a second start-up
  EXPECT_EQ(sm->gameObject().getComponents<eng::AudioSource>().size(), 5u);
}

TEST_F(Sound, SePlayerPlaysItsEffectAfterItsDelayAndAgainOnRestart) {
  boot();
  eng::GameObject* o = e->createObject("Popup");
  auto* p = o->addComponent<game::SePlayer>();
  EXPECT_EQ(p->m_PlaySe, SE::DECISION01);
  p->m_PlaySe = SE::CANCEL01;
  p->m_DelayTime = 0.5f;
  const long long from = e->time().frameCount;
  frames(29);
  EXPECT_FALSE(sm->heard(SE::CANCEL01));
  frames(3);
  ASSERT_EQ(sm->played.size(), 1u);
  EXPECT_NEAR(double(sm->played[0].first - from), 31, 1);  // first frame plus 0.5 s
  EXPECT_TRUE(se().isPlaying());

  p->m_DelayTime = 0;
  p->ReStart();
  ASSERT_EQ(sm->played.size(), 2u);
  EXPECT_EQ(sm->played[1].first, e->time().frameCount);

  // NONE keeps an editor-placed player silent.
  sm->StopSE();
  p->m_PlaySe = SE::NONE;
  p->ReStart();
  EXPECT_FALSE(se().isPlaying());

  // Deactivated before its delay is over: the player's task goes with its object.
  auto* late = e->createObject("Late")->addComponent<game::SePlayer>();
  late->m_DelayTime = 0.2f;
  frames(2);
  late->gameObject().setActive(false);
  frames(30);
  EXPECT_EQ(
      std::count_if(sm->played.begin(), sm->played.end(), [](const auto& x) { return x.second == SE::DECISION01; }), 0);
}

// The generated sound set: every file of the two tables, with the two main themes interchangeable.
// The music streamed from its files (as the sound card's output plays it) sounds exactly as decoded, through a
// whole session: jingle into the title, the main theme, both time-keeping changes between the themes, the pause's
// lowered volume, the application pausing, the switch turned off and on, a looping result theme and the stop.
TEST_F(Sound, StreamedMusicSoundsExactlyAsDecodedMusic) {
  std::vector<float> heard[2];
  for (int streamed = 0; streamed < 2; ++streamed) {
    SCOPED_TRACE(streamed ? "streamed" : "decoded");
    fresh();
    if (streamed) audio->setStreaming(2.0);  // every theme, no effect
    audio->nullDevice()->setCapture(true);
    boot();
    ASSERT_EQ(sm->BGMClip(BGM::MAIN)->streamed(), bool(streamed));
    ASSERT_EQ(sm->BGMClip(BGM::RESULT)->streamed(), bool(streamed));
    ASSERT_FALSE(sm->SEClip(SE::START_GAME)->streamed());
    frames(90);  // jingle, then the title theme
    sm->StartSetAnchor();
    sm->PlayBGM(BGM::MAIN, false);
    frames(45);
    sm->ChangeTimePlayBGM(BGM::MAINNEXT, true);
    frames(20);
    sm->ChangeBgmVolume(0.22f);
    frames(15);
    audio->setPaused(true);
    frames(5);
    audio->setPaused(false);
    sm->ChangeBgmVolume(1.f);
    frames(10);
    sm->ChangeTimePlayBGM(BGM::MAIN, false);
    frames(25);
    e->store().setFloat("BGMOnOff", 0);
    sm->PlayBGM(BGM::RESULT, false);
    frames(10);
    e->store().setFloat("BGMOnOff", 1);
    sm->PlayBGM(BGM::RESULT, false);
    frames(200);  // the 3 s result theme loops
    EXPECT_GT(bgm().time(), 0.f);
    EXPECT_LT(bgm().time(), 1.f);
    sm->StopBGM();
    frames(10);
    heard[streamed] = audio->nullDevice()->captured();
  }
  ASSERT_EQ(heard[1].size(), heard[0].size());
  EXPECT_GT(*std::max_element(heard[0].begin(), heard[0].end()), 0.1f);
  std::size_t differ = 0;
  for (std::size_t k = 0; k < heard[0].size(); ++k) differ += heard[1][k] != heard[0][k];
  EXPECT_EQ(differ, 0u);
}

// The music's moves as the game makes them, streamed by the sound card's kind of streamer (a thread of its own)
// from a disk that answers 100 ms late at each: a theme from the top, both changes between the two main themes at
// one place, the result theme and its loop point. It sounds exactly as decoded music: the kept heads play the
// starts, and at a change the theme playing sounds on until the other's stream has the place (the test's two
// themes are the same tone).
TEST_F(Sound, OnASlowDiskTheMusicsMovesSoundAsDecoded) {
  std::vector<float> heard[2];
  for (int streamed = 0; streamed < 2; ++streamed) {
    SCOPED_TRACE(streamed ? "streamed" : "decoded");
    fresh();
    if (streamed) audio->setStreaming(2.0, eng::Streamer::Mode::Thread, &disk);
    eng::Streamer* streamer = audio->mixer().streamer();
    audio->nullDevice()->setCapture(true);
    boot();
    ASSERT_EQ(sm->BGMClip(BGM::MAINNEXT)->streamed(), bool(streamed));
    // The disk keeps up: before each frame the streamer has read what it can.
    auto play = [&](int n) {
      for (int i = 0; i < n; ++i) {
        if (streamer) streamer->sync();
        e->frame();
      }
    };
    auto slowly = [&](const std::function<void()>& move) {
      play(1);
      testing_support::HeldDisk::Held held(disk);
      move();
      frames(6);
    };
    play(90);  // jingle, then the title theme
    slowly([&] { sm->PlayBGM(BGM::MAIN, false); });
    play(45);
    slowly([&] { sm->ChangeTimePlayBGM(BGM::MAINNEXT, true); });
    play(30);
    slowly([&] { sm->ChangeTimePlayBGM(BGM::MAIN, false); });
    play(20);
    slowly([&] { sm->PlayBGM(BGM::RESULT, false); });
    play(180);  // past the 3 s result theme's loop point
    EXPECT_LT(bgm().time(), 1.f);
    EXPECT_EQ(audio->mixer().streamGapFrames(), 0);
    heard[streamed] = audio->nullDevice()->captured();
  }
  ASSERT_EQ(heard[1].size(), heard[0].size());
  EXPECT_GT(*std::max_element(heard[0].begin(), heard[0].end()), 0.1f);
  std::size_t differ = 0;
  for (std::size_t k = 0; k < heard[0].size(); ++k) differ += heard[1][k] != heard[0][k];
  EXPECT_EQ(differ, 0u);
}

TEST(SoundFiles, EveryTableRowHasItsGeneratedFile) {
  eng::Engine e;
  const fs::path root = e.resources().root();
  if (!fs::is_directory(root / "sound")) GTEST_SKIP() << "no generated sound in " << root << " (assets off)";
  eng::Audio audio(e, eng::Audio::Output::Null);
  for (int i = 0; i < SoundManager::kBGMCount; ++i) {
    const std::string name = SoundManager::BGMFileName(BGM(i));
    EXPECT_TRUE(e.resources().fileExists("sound/" + name, ".wav")) << name;
  }
  for (int i = 0; i < SoundManager::kSECount; ++i) {
    const std::string name = SoundManager::SEFileName(SE(i));
    EXPECT_TRUE(e.resources().fileExists("sound/" + name, ".wav")) << name;
  }
  EXPECT_STREQ(SoundManager::SEFileName(SE::NONE), "");

  const eng::ClipRef a = audio.loadClip("sound/bgm001_main01");
  const eng::ClipRef b = audio.loadClip("sound/bgm001_main02");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->frames(), b->frames());
  EXPECT_EQ(a->channels(), b->channels());
  EXPECT_GT(a->length(), 20.f);

  // Loops must not click at the seam: the jump from the last frame to the first is no larger than the
  // largest step inside the sound.
  for (const char* name : {"sound/bgm001_main01", "sound/bgm001_main02", "sound/bgm002_title", "sound/bgm002_menu",
                           "sound/bgm003_result", "sound/se004_swing01"}) {
    SCOPED_TRACE(name);
    const eng::ClipRef c = audio.loadClip(name);
    ASSERT_TRUE(c);
    for (int ch = 0; ch < c->channels(); ++ch) {
      int inner = 0;
      for (std::int64_t f = 1; f < c->frames(); ++f) inner = std::max(inner, std::abs(c->at(f, ch) - c->at(f - 1, ch)));
      const int seam = std::abs(c->at(0, ch) - c->at(c->frames() - 1, ch));
      EXPECT_LE(seam, inner) << "channel " << ch;
    }
  }
}

}  // namespace
