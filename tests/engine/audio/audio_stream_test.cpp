// Streamed clips: read from their files while they play, they must sound exactly like the same clips decoded
// into memory, survive files that change under them, and give their buffers back when their voices stop.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_stream.h"
#include "engine/core/engine.h"
#include "tests/support/held_disk.h"

namespace {

namespace fs = std::filesystem;
using namespace eng;
using testing_support::HeldDisk;

constexpr int kRate = Audio::kSampleRate;

// A WAV file whose samples never repeat within a loop, so a frame played from the wrong place shows.
std::vector<std::uint8_t> wavFile(std::uint16_t tag, int bits, int channels, std::int64_t frames) {
  std::vector<std::uint8_t> out;
  auto put = [&](std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
  };
  auto tagStr = [&](const char* t) {
    for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(t[i]));
  };
  const int block = channels * bits / 8;
  tagStr("RIFF");
  put(0, 4);
  tagStr("WAVE");
  tagStr("fmt ");
  put(16, 4);
  put(tag, 2);
  put(std::uint64_t(channels), 2);
  put(std::uint64_t(kRate), 4);
  put(std::uint64_t(kRate * block), 4);
  put(std::uint64_t(block), 2);
  put(std::uint64_t(bits), 2);
  tagStr("data");
  put(std::uint64_t(frames * block), 4);
  for (std::int64_t k = 0; k < frames; ++k)
    for (int c = 0; c < channels; ++c) {
      const double v = std::sin(double(k) * (0.013 + 0.007 * c)) * 0.5 + double(k % 997) / 4000.0;
      if (tag == 3) {
        const float f = float(v);
        std::uint32_t u;
        std::memcpy(&u, &f, 4);
        put(u, 4);
      } else {
        put(std::uint64_t(std::int64_t(v * double(1ll << (bits - 1)))), bits / 8);
      }
    }
  return out;
}

void writeFile(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

struct Format {
  const char* name;
  std::uint16_t tag;
  int bits, channels;
};
// 16-bit files go straight into the ring; the others are converted on the way.
const Format kFormats[] = {
    {"pcm16_stereo", 1, 16, 2}, {"pcm16_mono", 1, 16, 1}, {"pcm24_stereo", 1, 24, 2}, {"float32_mono", 3, 32, 1}};
// Longer than a ring, so the ring wraps many times.
constexpr std::int64_t kFrames = 3 * kRate;

class Streaming : public ::testing::Test {
 protected:
  fs::path root;
  void SetUp() override {
    // One folder per test and process: builds in other folders run the same tests at the same time.
    root = fs::temp_directory_path() / (std::string("rs-audio-stream-") + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "sound");
    for (const Format& f : kFormats)
      writeFile(root / "sound" / (std::string(f.name) + ".wav"), wavFile(f.tag, f.bits, f.channels, kFrames));
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  struct Run {
    std::unique_ptr<Engine> e;
    Audio* audio = nullptr;
    NullAudioDevice* device = nullptr;
  };
  // The null output, mixing and keeping every frame; `streamFrom` < 0 decodes everything.
  Run open(double streamFrom) {
    Run r{std::make_unique<Engine>()};
    r.e->resources().setRoot(root.string());
    r.audio = r.e->addModule(std::make_unique<Audio>(*r.e, Audio::Output::Null));
    r.audio->setStreaming(streamFrom);
    r.device = r.audio->nullDevice();
    r.device->setCapture(true);
    return r;
  }
  static AudioSource* source(Run& r, ClipRef clip) {
    auto* s = r.e->createObject("speaker")->addComponent<AudioSource>();
    s->setPlayOnCreate(false);
    s->setClip(std::move(clip));
    return s;
  }
};

float peakOf(const std::vector<float>& v) {
  float m = 0;
  for (float x : v) m = std::max(m, std::fabs(x));
  return m;
}

// Two sources on one streamed clip, through starts at a time, a delayed start, a seek while playing, the loop
// point (twice), volume changes, a stop and a restart near the end, and the loop switched off mid-way.
TEST_F(Streaming, AStreamedClipMixesToTheSameSamplesAsTheDecodedClip) {
  for (const Format& f : kFormats) {
    SCOPED_TRACE(f.name);
    Run decoded = open(-1), streamed = open(0);
    std::vector<float> heard[2];
    int i = 0;
    for (Run* r : {&decoded, &streamed}) {
      const ClipRef clip = r->audio->loadClip(std::string("sound/") + f.name);
      ASSERT_TRUE(clip);
      EXPECT_EQ(clip->streamed(), r == &streamed);
      AudioSource* music = source(*r, clip);
      AudioSource* other = source(*r, clip);
      music->setLoop(true);
      music->setTime(2.5f);  // the loop point half a second in
      music->play();
      for (int frame = 0; frame < 330; ++frame) {
        if (frame == 10) other->playDelayed(0.1f);
        if (frame == 40) music->setTime(1.25f);
        if (frame == 50) music->setVolume(0.5f);
        if (frame == 70) {
          other->stop();
          other->setTime(2.9f);
          other->play();  // ends at the clip's end, 0.1 s later
        }
        if (frame == 120) music->setVolume(1.f);
        if (frame == 250) music->setLoop(false);  // it ends at the next pass through the end
        r->e->frame();
      }
      EXPECT_FALSE(music->isPlaying());
      EXPECT_FALSE(other->isPlaying());
      heard[i++] = r->device->captured();
    }
    EXPECT_GT(peakOf(heard[0]), 0.1f);
    ASSERT_EQ(heard[1].size(), heard[0].size());
    std::size_t differ = 0;
    for (std::size_t k = 0; k < heard[0].size(); ++k) differ += heard[1][k] != heard[0][k];
    EXPECT_EQ(differ, 0u);
    EXPECT_EQ(streamed.audio->mixer().streamGapFrames(), 0);
  }
}

// The streamer's own thread, as the sound card's output uses it: the mixer pulls blocks while the thread reads.
// Waiting for the thread before each block leaves no gap; starting at the top plays at once from the kept head.
TEST_F(Streaming, TheStreamingThreadFeedsTheSameSamples) {
  const std::string file = (root / "sound" / "pcm16_stereo.wav").string();
  WavLayout layout;
  ASSERT_TRUE(readWavLayout(file, layout));
  const ClipRef decoded = loadWavFile(file);
  const auto streamedClip = streamedWavClip(file, layout);
  std::vector<std::int16_t> head;
  ASSERT_TRUE(readWavSamples(file, layout, head, Audio::kHeadFrames));
  streamedClip->fillHead(head);

  Mixer a(kRate), b(kRate);
  Streamer streamer(Streamer::Mode::Thread);
  b.setStreamer(&streamer);
  constexpr std::size_t kBlock = 1024;
  std::vector<float> outA(kBlock * 2), outB(kBlock * 2);
  auto same = [&](bool wait) {
    if (wait) streamer.sync();
    a.mix(outA.data(), kBlock);
    b.mix(outB.data(), kBlock);
    return outA == outB;
  };
  // At once from the top: the head covers what the thread has not read yet.
  const VoiceId va = a.play(decoded, {.volume = 1, .loop = true}),
                vb = b.play(streamedClip, {.volume = 1, .loop = true});
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(same(false)) << k;
  // Seeks, and many passes through the ring and the loop point.
  int mismatched = 0;
  for (int k = 0; k < 400; ++k) {
    if (k % 97 == 5) {
      const std::int64_t to = (k * 7919) % kFrames;
      a.setPosition(va, to);
      b.setPosition(vb, to);
    }
    mismatched += !same(true);
  }
  EXPECT_EQ(mismatched, 0);
  EXPECT_EQ(b.streamGapFrames(), 0);
  EXPECT_EQ(streamer.feedCount(), 1u);
  b.stop(vb);
  streamer.sync();
  EXPECT_EQ(streamer.feedCount(), 0u);
  EXPECT_EQ(streamer.ringBytes(), 0u);
}

// The places a piece of music moves to, with the streamer's disk slow to answer there: the output goes on without
// a frame of silence. A voice taking over from another (the game's change between its two themes, kept to one
// beat) or seeking within itself sounds on from where it was until the stream has the new place, then from there;
// a start at the top and the loop point are played from what is in memory.
TEST_F(Streaming, ASlowDiskLeavesNoGapWhereTheMusicMoves) {
  // Mono 16-bit clips whose every sample says which clip and where: +(1 + k % 16000) for one, the negative for
  // the other. Never 0, so silence shows.
  constexpr std::int64_t kLength = 2 * kRate;
  auto sample = [](int clip, std::int64_t k) { return std::int16_t(clip * (1 + k % 16000)); };
  ClipRef clips[2];
  for (int c = 0; c < 2; ++c) {
    std::vector<std::int16_t> pcm(kLength);
    for (std::int64_t k = 0; k < kLength; ++k) pcm[size_t(k)] = sample(c == 0 ? 1 : -1, k);
    const fs::path p = root / "sound" / ("marked" + std::to_string(c) + ".wav");
    writeFile(p, encodeWav(AudioClip(std::move(pcm), 1, kRate)));
    WavLayout layout;
    ASSERT_TRUE(readWavLayout(p.string(), layout));
    const auto clip = streamedWavClip(p.string(), layout);
    std::vector<std::int16_t> head;
    ASSERT_TRUE(readWavSamples(p.string(), layout, head, Audio::kHeadFrames));
    clip->fillHead(std::move(head));
    clips[c] = clip;
  }
  constexpr std::size_t kBlock = 1024;  // the sound card's
  constexpr int kHeldBlocks = 6;        // the disk's delay, in blocks (139 ms); inside the kept head
  constexpr std::int64_t kFrom = 30000;  // where the first voice is when the music moves (past the kept head)
  constexpr std::int64_t kTo = 70000;    // where a seek goes
  constexpr std::int64_t kHeld = kHeldBlocks * std::int64_t(kBlock);
  struct Case {
    const char* name;
    bool loop;
    std::int64_t from;  // where the first voice is when the disk goes slow
    // The move, made as the disk goes slow; returns the voice heard after it. None: the voice plays on.
    std::function<VoiceId(Mixer&, VoiceId playing)> move;
    // Clip (+1 or -1) and clip frame of output frame i from then on; the disk answers after kHeldBlocks blocks.
    std::function<std::pair<int, std::int64_t>(std::int64_t i)> heard;
  };
  const std::vector<Case> cases = {
      {"the other theme takes over at the same place", false, kFrom,
       [&](Mixer& m, VoiceId a) {
         return m.play(clips[1], {.volume = 1, .loop = false, .position = m.position(a), .delay = 0, .takeOver = a});
       },
       [](std::int64_t i) { return std::pair{i < kHeld ? 1 : -1, kFrom + i}; }},
      {"a seek within the piece", false, kFrom,
       [](Mixer& m, VoiceId a) {
         m.setPosition(a, kTo);
         return a;
       },
       [](std::int64_t i) { return std::pair{1, (i < kHeld ? kFrom : kTo) + i}; }},
      {"a start at the top", false, kFrom,
       [&](Mixer& m, VoiceId a) {
         m.stop(a);
         return m.play(clips[1], {.volume = 1});
       },
       [](std::int64_t i) { return std::pair{-1, i}; }},
      {"the loop point", true, kLength - 2000, nullptr,
       [](std::int64_t i) { return std::pair{1, (kLength - 2000 + i) % kLength}; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeldDisk disk;
    Streamer streamer(Streamer::Mode::Thread, &disk);
    Mixer m(kRate);
    m.setStreamer(&streamer);
    std::vector<float> out(kBlock * 2), heard;
    const VoiceId a = m.play(clips[0], {.volume = 1, .loop = c.loop, .position = c.from - std::int64_t(kBlock)});
    streamer.sync();
    m.mix(out.data(), kBlock);
    ASSERT_EQ(m.position(a), c.from);
    streamer.sync();
    VoiceId now = a;
    {
      HeldDisk::Held held(disk);
      if (c.move) now = c.move(m, a);
      for (int b = 0; b < kHeldBlocks; ++b) {
        m.mix(out.data(), kBlock);
        heard.insert(heard.end(), out.begin(), out.end());
      }
    }
    streamer.sync();
    for (int b = 0; b < 4; ++b) {
      m.mix(out.data(), kBlock);
      heard.insert(heard.end(), out.begin(), out.end());
    }
    const std::int64_t frames = std::int64_t(heard.size() / 2);
    std::int64_t wrong = 0, first = -1;
    for (std::int64_t i = 0; i < frames; ++i) {
      const auto [clip, at] = c.heard(i);
      const float want = float(sample(clip, at)) / 32768.f;
      if (heard[size_t(2 * i)] != want || heard[size_t(2 * i + 1)] != want) {
        if (first < 0) first = i;
        ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0) << "first wrong output frame " << first << " of " << frames << ": "
                        << (first >= 0 ? heard[size_t(2 * first)] * 32768.f : 0.f);
    EXPECT_EQ(m.streamGapFrames(), 0);
    EXPECT_TRUE(m.isActive(now));
    EXPECT_EQ(m.activeCount(), 1) << "the voice taken over from reads as stopped";
    EXPECT_EQ(m.position(now), c.heard(frames).second);
    m.stopAll();
    streamer.sync();
    EXPECT_EQ(streamer.feedCount(), 0u) << "every ring given back, the cover's too";
  }
}

// The file changes after its header was read: cut short, removed, or replaced by a few bytes. What is still
// there plays as before, the rest is silence; the voice keeps its time and ends at the length it was given.
TEST_F(Streaming, AFileThatEndsEarlyOrGoesAwayPlaysSilenceThereAndKeepsTime) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> damage;
    std::int64_t framesLeft;  // frames the damaged file still holds
  };
  const std::vector<Case> cases = {
      {"cut", [](const fs::path& p) { fs::resize_file(p, 44 + 4 * (kRate + 3) + 2); }, kRate + 3},
      {"removed", [](const fs::path& p) { fs::remove(p); }, 0},
      {"replaced", [](const fs::path& p) { writeFile(p, std::vector<std::uint8_t>(10, 'x')); }, 0},
  };
  Run decoded = open(-1);
  const ClipRef whole = decoded.audio->loadClip("sound/pcm16_stereo");
  ASSERT_TRUE(whole && whole->ready());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path p = root / "sound" / "pcm16_stereo.wav";
    writeFile(p, wavFile(1, 16, 2, kFrames));
    Run r = open(0);
    const ClipRef clip = r.audio->loadClip("sound/pcm16_stereo");
    ASSERT_TRUE(clip && clip->streamed());
    c.damage(p);
    AudioSource* s = source(r, clip);
    s->play();
    for (int frame = 0; frame < 200 && s->isPlaying(); ++frame) {
      r.e->frame();
      if (frame == 100) {
        EXPECT_NEAR(s->time(), 101 / 60.f, 1e-3f);
      }
    }
    EXPECT_FALSE(s->isPlaying());
    const std::vector<float>& out = r.device->captured();
    // Played to its end as announced (the last frame's block runs a little past it).
    EXPECT_GE(std::int64_t(out.size() / 2), kFrames);
    // The kept head is always heard; after it, what the file still had.
    const std::int64_t heard = std::max(c.framesLeft, Audio::kHeadFrames);
    std::int64_t wrong = 0, loudAfter = 0;
    for (std::int64_t k = 0; k < std::int64_t(out.size() / 2); ++k)
      for (int ch = 0; ch < 2; ++ch) {
        const float x = out[size_t(k * 2 + ch)];
        if (k < heard) wrong += x != float(whole->at(k, ch)) / 32768.f;
        else loudAfter += x != 0.f;
      }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(loudAfter, 0);
  }
}

// A voice's ring lives while the voice does: stopped, ended or its object gone, the buffer is given back.
TEST_F(Streaming, AStreamedVoiceGivesItsBufferBackWhenItStops) {
  Run r = open(0);
  const ClipRef clip = r.audio->loadClip("sound/pcm16_stereo");
  const ClipRef mono = r.audio->loadClip("sound/pcm16_mono");
  ASSERT_TRUE(clip && mono);
  const Streamer& streamer = *r.audio->mixer().streamer();
  const std::size_t heads = r.audio->residentBytes();
  EXPECT_EQ(heads, std::size_t(Audio::kHeadFrames) * (2 + 1) * 2) << "only the heads are kept";
  EXPECT_EQ(streamer.ringBytes(), 0u);

  AudioSource* a = source(r, clip);
  AudioSource* b = source(r, mono);
  AudioSource* c = source(r, clip);
  a->setLoop(true);
  a->play();
  b->play();
  c->setTime(2.95f);
  c->play();
  r.e->frame();
  EXPECT_EQ(streamer.feedCount(), 3u);
  const std::size_t stereoRing = StreamFeed::kRingFrames * 2 * 2, monoRing = StreamFeed::kRingFrames * 2;
  EXPECT_EQ(streamer.ringBytes(), 2 * stereoRing + monoRing);
  EXPECT_EQ(r.audio->residentBytes(), heads + 2 * stereoRing + monoRing);

  a->stop();                                 // stopped
  for (int k = 0; k < 4; ++k) r.e->frame();  // c runs to its end
  EXPECT_FALSE(c->isPlaying());
  EXPECT_EQ(streamer.feedCount(), 1u);
  EXPECT_EQ(streamer.ringBytes(), monoRing);

  r.e->destroy(&b->gameObject());  // its object goes
  r.e->frame();
  r.e->frame();
  EXPECT_EQ(streamer.feedCount(), 0u);
  EXPECT_EQ(r.audio->residentBytes(), heads);
}

}  // namespace
