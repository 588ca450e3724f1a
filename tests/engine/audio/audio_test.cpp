// Audio on the null device: where the sources are in their clips, and what the mixer makes of them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"

namespace {

namespace fs = std::filesystem;
using namespace eng;

constexpr int kRate = Audio::kSampleRate;
constexpr float kOne = 1.f / 32768.f;  // one step of a 16-bit sample in the float output

// A resource folder of its own with a few small clips written by the test.
class AudioScene : public ::testing::Test {
 protected:
  fs::path root;
  Engine e;
  Audio* audio = nullptr;
  NullAudioDevice* device = nullptr;

  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root = fs::temp_directory_path() /
           (std::string("rs-audio-") + std::to_string(getpid()) + "-" + info->test_suite_name() + "-" + info->name());
    fs::remove_all(root);
    fs::create_directories(root / "sound");
    e.resources().setRoot(root.string());
    audio = e.addModule(std::make_unique<Audio>(e, Audio::Output::Null));
    device = audio->nullDevice();
    ASSERT_NE(device, nullptr);
    device->setCapture(true);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  // A mono clip whose sample k is f(k), saved as sound/<name>.wav and loaded through the module.
  template <class F>
  ClipRef clip(const std::string& name, std::int64_t frames, F f, int channels = 1) {
    std::vector<std::int16_t> s(size_t(frames * channels));
    for (std::int64_t k = 0; k < frames; ++k)
      for (int c = 0; c < channels; ++c) s[size_t(k * channels + c)] = std::int16_t(f(k, c));
    const auto bytes = encodeWav(AudioClip(std::move(s), channels, kRate, name));
    std::ofstream(root / "sound" / (name + ".wav"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return audio->loadClip("sound/" + name);
  }
  ClipRef level(const std::string& name, std::int64_t frames, int value) {
    return clip(name, frames, [value](std::int64_t, int) { return value; });
  }
  ClipRef ramp(const std::string& name, std::int64_t frames) {
    return clip(name, frames, [](std::int64_t k, int) { return int(k); });
  }

  AudioSource* source(ClipRef c = nullptr) {
    auto* s = e.createObject("speaker")->addComponent<AudioSource>();
    s->setPlayOnCreate(false);
    s->setClip(std::move(c));
    return s;
  }
  // The left channel of output frame i since the capture began.
  float left(std::int64_t i) const { return device->captured()[size_t(i * 2)]; }
  float right(std::int64_t i) const { return device->captured()[size_t(i * 2 + 1)]; }
  std::int64_t capturedFrames() const { return std::int64_t(device->captured().size() / 2); }
  float peak(std::int64_t from, std::int64_t to) const {
    float m = 0;
    for (std::int64_t i = from; i < to; ++i) m = std::max({m, std::fabs(left(i)), std::fabs(right(i))});
    return m;
  }
};

TEST_F(AudioScene, PositionFollowsTheFramesAndSeeks) {
  AudioSource* s = source(ramp("ramp", 2 * kRate / 2));  // one second
  ASSERT_TRUE(s->clip());
  EXPECT_FLOAT_EQ(s->clip()->length(), 1.f);

  s->setTime(0.25f);  // stopped: where play() starts
  EXPECT_FLOAT_EQ(s->time(), 0.25f);
  s->play();
  EXPECT_TRUE(s->isPlaying());
  for (int i = 0; i < 15; ++i) e.frame();  // the audio phase moves the null device by the frame's time
  EXPECT_EQ(device->framesAdvanced(), 15 * kRate / 60);
  EXPECT_NEAR(s->time(), 0.5f, 1e-6f);
  // What came out is the clip from 0.25 s on, on both channels of the mono clip.
  EXPECT_FLOAT_EQ(left(0), float(kRate / 4) * kOne);
  EXPECT_FLOAT_EQ(right(100), float(kRate / 4 + 100) * kOne);

  s->setTime(0.1f);  // playing: seeks
  device->clearCapture();
  device->advance(0.1);
  EXPECT_NEAR(s->time(), 0.2f, 1e-6f);
  EXPECT_FLOAT_EQ(left(0), float(kRate / 10) * kOne);

  // play() while playing starts over.
  s->play();
  EXPECT_FLOAT_EQ(s->time(), 0.f);

  // Running off the end stops and rewinds.
  device->advance(1.5);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0.f);
  device->clearCapture();
  device->advance(0.1);
  EXPECT_EQ(peak(0, capturedFrames()), 0.f);
}

TEST_F(AudioScene, DelayedStartIsSilentThenPlaysFromTheStart) {
  AudioSource* s = source(level("tone", kRate, 8192));
  s->playDelayed(0.25f);
  EXPECT_TRUE(s->isPlaying()) << "waiting counts as playing";
  device->advance(0.2);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0.f);
  device->advance(0.3);
  EXPECT_NEAR(s->time(), 0.25f, 1e-6f);

  const std::int64_t start = kRate / 4;
  EXPECT_EQ(peak(0, start), 0.f);
  EXPECT_FLOAT_EQ(left(start), 8192 * kOne) << "first frame after the delay";
  EXPECT_FLOAT_EQ(peak(start, capturedFrames()), 8192 * kOne);

  // A non-positive delay is an immediate start, and a delay restarts a playing voice.
  s->playDelayed(-1);
  device->clearCapture();
  device->advance(0.01);
  EXPECT_FLOAT_EQ(left(0), 8192 * kOne);
  s->playDelayed(0.5f);
  EXPECT_FLOAT_EQ(s->time(), 0.f);
  device->clearCapture();
  device->advance(0.4);
  EXPECT_EQ(peak(0, capturedFrames()), 0.f);
  EXPECT_TRUE(s->isPlaying());

  // Stopped during the wait: nothing ever plays.
  s->stop();
  EXPECT_FALSE(s->isPlaying());
  device->clearCapture();
  device->advance(0.5);
  EXPECT_EQ(peak(0, capturedFrames()), 0.f);
}

TEST_F(AudioScene, ALoopWrapsToItsStartWithoutAGap) {
  constexpr std::int64_t n = kRate / 10;  // 0.1 s
  AudioSource* s = source(ramp("loop", n));
  s->setLoop(true);
  s->play();
  for (int i = 0; i < 10; ++i) e.frame();  // 7350 frames: past the end once
  EXPECT_TRUE(s->isPlaying());
  const std::int64_t done = 10 * kRate / 60;
  EXPECT_NEAR(s->time(), float(double(done % n) / kRate), 1e-6f);
  ASSERT_EQ(capturedFrames(), done);
  for (std::int64_t i : {n - 2, n - 1, n, n + 1, 2 * n - 1 < done ? 2 * n - 1 : done - 1})
    EXPECT_FLOAT_EQ(left(i), float(i % n) * kOne) << "output frame " << i;

  // A seek past the end of a looping clip wraps into it.
  s->setTime(0.25f);
  EXPECT_NEAR(s->time(), 0.05f, 1e-6f);

  // Turning the loop off lets it end at the clip's end, not at once.
  s->setLoop(false);
  device->advance(0.04);
  EXPECT_TRUE(s->isPlaying());
  device->advance(0.02);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioScene, VolumeZeroMixesSilenceWhileTimeGoesOn) {
  AudioSource* s = source(level("tone", kRate, 16384));
  s->setVolume(0);
  s->play();
  device->advance(0.5);
  EXPECT_EQ(peak(0, capturedFrames()), 0.f);
  EXPECT_NEAR(s->time(), 0.5f, 1e-6f);
  EXPECT_TRUE(s->isPlaying());

  // Volume applies live; the change ramps over one block, then holds.
  s->setVolume(0.5f);
  device->clearCapture();
  device->advance(0.1);
  EXPECT_FLOAT_EQ(left(capturedFrames() - 1), 0.5f * 16384 * kOne);
  EXPECT_LE(peak(0, capturedFrames()), 0.5f * 16384 * kOne + 1e-6f);
  s->setVolume(7);  // clamped
  EXPECT_FLOAT_EQ(s->volume(), 1.f);
  s->setVolume(0);
  device->advance(0.1);  // ramps down
  device->clearCapture();
  device->advance(0.1);
  EXPECT_EQ(peak(0, capturedFrames()), 0.f);
}

TEST_F(AudioScene, OneShotsOverlapAndFreeThemselves) {
  const ClipRef blip = level("blip", kRate / 10, 4096);  // 0.1 s at 1/8
  const ClipRef tone = level("tone", kRate, 2048);
  AudioSource* s = source(tone);
  s->setLoop(true);
  s->play();
  s->playOneShot(blip);
  s->playOneShot(blip);
  s->playOneShot(blip, 0.5f);
  EXPECT_EQ(audio->mixer().activeCount(), 4);
  device->advance(0.05);
  const float both = (2048 + 4096 + 4096 + 2048) * kOne;
  EXPECT_FLOAT_EQ(left(0), both);
  EXPECT_FLOAT_EQ(left(capturedFrames() - 1), both);

  s->playOneShot(blip);  // a later one, ends later
  device->clearCapture();
  device->advance(0.06);
  // 0.05 s in, the first three end; the late one and the loop go on.
  const std::int64_t end = kRate / 20;
  EXPECT_FLOAT_EQ(left(end - 1), both + 4096 * kOne);
  EXPECT_FLOAT_EQ(left(end), (2048 + 4096) * kOne);
  EXPECT_EQ(audio->mixer().activeCount(), 2);
  device->advance(0.05);
  EXPECT_EQ(audio->mixer().activeCount(), 1);
  EXPECT_TRUE(s->isPlaying()) << "the main voice is untouched by one-shots";

  // Many at once clamp instead of wrapping round; stop() silences them all.
  for (int i = 0; i < 12; ++i) s->playOneShot(blip);
  device->clearCapture();
  device->advance(0.01);
  EXPECT_FLOAT_EQ(peak(0, capturedFrames()), 1.f);
  s->stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(audio->mixer().activeCount(), 0);

  // A stopped source plays one-shots on its own.
  s->playOneShot(blip);
  EXPECT_TRUE(s->isPlaying());
  device->advance(0.11);
  EXPECT_FALSE(s->isPlaying());
}

// The application's pause, as the platform hands it to the engine: frames go on (a window that lost its focus
// plays on), but nothing is heard, the music holds its place, and effects asked for meanwhile are not kept for
// later. At the resume every voice goes on where it was, at the volume it had.
TEST_F(AudioScene, TheAppPauseHoldsEveryVoiceWhereItIsAndDropsEffectsMeanwhile) {
  AudioSource* music = source(ramp("ramp", kRate));
  AudioSource* muted = source(level("tone", kRate, 8192));
  const ClipRef blip = level("blip", kRate / 10, 4096);
  music->setLoop(true);
  music->play();
  muted->setVolume(0);
  muted->setLoop(true);
  muted->play();
  for (int i = 0; i < 30; ++i) e.frame();
  const float at = music->time();
  EXPECT_NEAR(at, 0.5f, 1e-6f);

  e.appPause(true);
  EXPECT_TRUE(audio->paused());
  music->playOneShot(blip);
  device->clearCapture();
  for (int i = 0; i < 30; ++i) e.frame();
  EXPECT_EQ(e.time().frameCount, 60) << "the game's frames go on";
  EXPECT_EQ(capturedFrames(), 0) << "nothing is mixed";
  EXPECT_FLOAT_EQ(music->time(), at);
  EXPECT_NEAR(muted->time(), 0.5f, 1e-6f);
  EXPECT_EQ(audio->mixer().activeCount(), 2) << "the effect was not kept for later";

  e.appPause(false);
  EXPECT_FALSE(audio->paused());
  e.frame();
  EXPECT_NEAR(music->time(), at + 1 / 60.f, 1e-6f);
  // The ramp goes on from the sample it stopped at; the muted source stays silent.
  EXPECT_FLOAT_EQ(left(0), float(kRate / 2) * kOne);
  EXPECT_FLOAT_EQ(peak(0, capturedFrames()), float(kRate / 2 + capturedFrames() - 1) * kOne);
  EXPECT_EQ(muted->volume(), 0.f);
}

TEST_F(AudioScene, AMissingClipPlaysNothingAndSaysSoOnce) {
  ::testing::internal::CaptureStderr();
  const ClipRef missing = audio->loadClip("sound/not_there");
  const ClipRef again = audio->loadClip("sound/not_there");
  std::ofstream(root / "sound" / "broken.wav") << "not a wave file";
  const ClipRef broken = audio->loadClip("sound/broken");
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(missing, nullptr);
  EXPECT_EQ(again, nullptr);
  EXPECT_EQ(broken, nullptr);
  const auto lines = std::count(err.begin(), err.end(), '\n');
  EXPECT_EQ(lines, 2) << err;
  EXPECT_NE(err.find("not_there.wav"), std::string::npos) << err;
  EXPECT_NE(err.find("broken.wav"), std::string::npos) << err;

  // An empty clip and an empty one-shot: quiet no-ops.
  AudioSource* s = source(missing);
  s->setPlayOnCreate(true);
  s->play();
  s->playDelayed(0.1f);
  s->playOneShot(nullptr);
  s->playOneShot(std::make_shared<AudioClip>(std::vector<std::int16_t>{}, 1, kRate));
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(audio->mixer().activeCount(), 0);
  device->advance(0.2);
  EXPECT_EQ(peak(0, capturedFrames()), 0.f);
  s->gameObject().setActive(false);
  s->gameObject().setActive(true);  // play on enable with no clip
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioScene, ASourceGoesQuietWithItsObjectAndCopiesNoSound) {
  AudioSource* s = source(level("tone", kRate, 1000));
  s->setLoop(true);
  s->setVolume(0.5f);
  s->play();
  GameObject* copy = e.instantiate(s->gameObject());
  auto* c = copy->getComponent<AudioSource>();
  EXPECT_FALSE(c->isPlaying());
  EXPECT_EQ(c->clip(), s->clip());
  EXPECT_TRUE(c->loop());
  EXPECT_FLOAT_EQ(c->volume(), 0.5f);

  s->gameObject().setActive(false);
  EXPECT_FALSE(s->isPlaying());
  s->setPlayOnCreate(true);
  s->gameObject().setActive(true);  // plays on enable
  EXPECT_TRUE(s->isPlaying());
  e.destroy(&s->gameObject());
  e.frame();
  EXPECT_EQ(audio->mixer().activeCount(), 0);
}

// The generated sound effects load and play to their end.
TEST(GeneratedSound, EffectsPlayForTheirLength) {
  Engine e;
  auto* audio = e.addModule(std::make_unique<Audio>(e, Audio::Output::Null));
  for (const char* path : {"sound/se003_touch01", "sound/se007_item01", "sound/bgm001_main01"}) {
    SCOPED_TRACE(path);
    const ClipRef c = audio->loadClip(path);
    ASSERT_TRUE(c) << "build the sounds target first";
    EXPECT_EQ(c->sampleRate(), Audio::kSampleRate);
    ASSERT_GT(c->length(), 0.f);
    auto* s = e.createObject(path)->addComponent<AudioSource>();
    s->setPlayOnCreate(false);
    s->setClip(c);
    s->play();
    audio->nullDevice()->advance(c->length() * 0.5);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_GT(audio->nullDevice()->lastPeak(), 0.f) << "not silent";
    audio->nullDevice()->advance(c->length() * 0.5 + 0.01);
    EXPECT_FALSE(s->isPlaying());
  }
}

}  // namespace
