// Loading clips three ways: decoded at once (the mixing null device), decoded on the loader thread (hardware
// output) and length only (silent output). All three must agree on every clip's length; the first two on its
// samples.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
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

// A WAV file of any sample format; sample k of channel c is a ramp that fits every format.
std::vector<std::uint8_t> wavBytes(std::uint16_t tag, int bits, int channels, int rate, int frames,
                                   bool junkBeforeFmt = false) {
  std::vector<std::uint8_t> out;
  // Writes the low n bytes of v, lowest first, as WAV stores its numbers. A negative sample cast
  // to 64 bits keeps its two's complement bytes, so the same call serves signed samples of any
  // width.
  auto put = [&](std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
  };
  auto tagStr = [&](const char* t) {  // byte by byte: GCC 12 misreads a range insert as an overflow
    for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(t[i]));
  };
  // Bytes in one frame, all channels together: three channels of 16 bits give 6.
  const int block = channels * bits / 8;
  tagStr("RIFF");
  put(0, 4);  // size: readers do not rely on it
  tagStr("WAVE");
  if (junkBeforeFmt) {
    tagStr("LIST");
    // The chunk size leaves out the pad byte, so a reader has to step over 4 bytes for a size of 3
    // or it looks for "fmt " one byte too early.
    put(3, 4);
    put(0x616263, 3);
    out.push_back(0);  // odd chunks are padded
  }
  tagStr("fmt ");
  put(16, 4);
  put(tag, 2);
  put(std::uint64_t(channels), 2);
  put(std::uint64_t(rate), 4);
  put(std::uint64_t(rate * block), 4);
  put(std::uint64_t(block), 2);
  put(std::uint64_t(bits), 2);
  tagStr("data");
  put(std::uint64_t(frames * block), 4);
  for (int k = 0; k < frames; ++k)
    for (int c = 0; c < channels; ++c) {
      // Counts from -1000 to 999 over 1024, the second channel half a period ahead. Frame 1 of
      // channel 0 is (37 - 1000) / 1024, about -0.94. Dividing by a power of two keeps 16-bit
      // samples exact: times 32768 that is -963 * 32 = -30816.
      const double v = double((k * 37 + c * 1000) % 2000 - 1000) / 1024.0;  // in [-1, 1)
      if (tag == 3 && bits == 32) {
        const float f = float(v);
        std::uint32_t u;
        std::memcpy(&u, &f, 4);
        put(u, 4);
      } else if (tag == 3) {
        std::uint64_t u;
        std::memcpy(&u, &v, 8);
        put(u, 8);
      } else if (bits == 8) {
        // 8-bit WAV samples are unsigned with silence at 128. Frame 1 of channel 0 gives -120.375,
        // cut to -120 and stored as 8.
        put(std::uint64_t(int(v * 128) + 128), 1);
      } else {
        // The shift is done in 64 bits because 1 << 31, needed for 32-bit samples, does not fit an
        // int.
        const auto s = std::int64_t(v * double(1ll << (bits - 1)));
        put(std::uint64_t(s), bits / 8);
      }
    }
  return out;
}

// tag is the WAV format code, 1 for integer PCM and 3 for floating point; junk puts a LIST chunk
// ahead of "fmt ".
struct Format {
  const char* name;
  std::uint16_t tag;
  int bits, channels, rate;
  bool junk;
};
const Format kFormats[] = {
    {"pcm16_mono", 1, 16, 1, 44100, false}, {"pcm16_stereo", 1, 16, 2, 44100, true},
    {"pcm8", 1, 8, 1, 44100, false},        {"pcm24_stereo", 1, 24, 2, 44100, false},
    {"pcm32", 1, 32, 1, 44100, false},      {"float32", 3, 32, 2, 44100, false},
    {"float64", 3, 64, 1, 44100, false},    {"three_channels", 1, 16, 3, 44100, false},
    {"rate22050", 1, 16, 2, 22050, true},   {"rate48000", 1, 16, 1, 48000, false},
};

// The engine owns the module, so audio is valid only as long as e is. Moving a Loaded leaves the
// engine where it is on the heap, and the pointer with it.
struct Loaded {
  std::unique_ptr<Engine> e;
  Audio* audio;
};

// Gives each test its own folder holding one 5000-frame file per format. The process id and test
// name in the folder's name keep test processes running side by side from deleting each other's
// files.
class ClipLoading : public ::testing::Test {
 protected:
  fs::path root;
  void SetUp() override {
    root = fs::temp_directory_path() / (std::string("rs-audio-load-") + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "sound");
    for (const Format& f : kFormats) {
      const auto bytes = wavBytes(f.tag, f.bits, f.channels, f.rate, 5000, f.junk);
      // The temporary stream closes at the end of this statement, so the file is complete before a
      // test loads it.
      std::ofstream(root / "sound" / (std::string(f.name) + ".wav"), std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
  }
  void TearDown() override {
    // With an error code, a folder that cannot be removed does not throw out of the teardown.
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  Loaded open(Audio::Output out) {
    Loaded l{std::make_unique<Engine>(), nullptr};
    l.e->resources().setRoot(root.string());
    l.audio = l.e->addModule(std::make_unique<Audio>(*l.e, out));
    return l;
  }
};

// The Null output's clips serve as the reference. The first pass compares what must be known
// without the samples, the second compares the samples once the loader has finished.
TEST_F(ClipLoading, EveryWayAgreesOnLengthAndTheDecodingWaysOnTheSamples) {
  Loaded now = open(Audio::Output::Null), later = open(Audio::Output::Hardware), silent = open(Audio::Output::Silent);
  for (const Format& f : kFormats) {
    SCOPED_TRACE(f.name);
    const std::string path = std::string("sound/") + f.name;
    const ClipRef a = now.audio->loadClip(path), b = later.audio->loadClip(path), c = silent.audio->loadClip(path);
    ASSERT_TRUE(a && b && c);
    EXPECT_TRUE(a->ready());
    EXPECT_FALSE(c->ready()) << "a silent run decodes nothing";
    EXPECT_TRUE(c->samples().empty());
    // This runs before finishLoading, so b may still be decoding; its length, channels and rate
    // have to be right already.
    for (const ClipRef& x : {b, c}) {
      EXPECT_EQ(x->frames(), a->frames());
      EXPECT_EQ(x->channels(), a->channels());
      EXPECT_EQ(x->sampleRate(), Audio::kSampleRate);
      EXPECT_EQ(x->name(), f.name);
    }
    // Files with more than two channels come out as stereo.
    EXPECT_EQ(a->channels(), f.channels >= 2 ? 2 : 1);
    EXPECT_EQ(a->frames(), AudioClip::resampledFrames(5000, f.rate, Audio::kSampleRate));
    // The ramp came through: 16-bit samples equal the file's, other formats within their rounding.
    if (f.rate == Audio::kSampleRate) {
      // One 8-bit step is 256 in 16-bit units. Frame 1 is stored as 8, which reads back as (8 -
      // 128) * 256 = -30720 against the wanted -30816, inside the tolerance.
      const double step = f.bits == 8 ? 256 : 2;
      for (int k : {0, 1, 999, 4999}) {
        const double want = double((k * 37) % 2000 - 1000) / 1024.0 * 32768.0;
        EXPECT_NEAR(a->at(k, 0), want, step) << k;
      }
    }
  }
  later.audio->finishLoading();
  for (const Format& f : kFormats) {
    SCOPED_TRACE(f.name);
    const ClipRef a = now.audio->loadClip(std::string("sound/") + f.name);
    const ClipRef b = later.audio->loadClip(std::string("sound/") + f.name);  // cached: the same clip
    ASSERT_TRUE(b->ready());
    EXPECT_EQ(b->samples(), a->samples());
  }
}

TEST_F(ClipLoading, BrokenFilesGiveNoClipWhicheverWayTheyAreRead) {
  const auto good = wavBytes(1, 16, 1, 44100, 100);
  // The header takes 44 bytes: 12 for RIFF, 24 for "fmt " and 8 for the data chunk's head. Keeping
  // 36 ends the file right after "fmt ", and keeping 26 ends it 6 bytes into that chunk's 16-byte
  // body.
  const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> bad = {
      {"empty", {}},
      {"not_riff", std::vector<std::uint8_t>(64, 'x')},
      {"no_data", std::vector<std::uint8_t>(good.begin(), good.begin() + 36)},
      {"fmt_cut", std::vector<std::uint8_t>(good.begin(), good.begin() + 26)},
  };
  for (auto& [name, bytes] : bad)
    std::ofstream(root / "sound" / (std::string(name) + ".wav"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  // A data chunk cut short keeps the whole frames it has.
  std::vector<std::uint8_t> cut(good.begin(), good.end() - 51);
  std::ofstream(root / "sound" / "cut.wav", std::ios::binary)
      .write(reinterpret_cast<const char*>(cut.data()), std::streamsize(cut.size()));
  for (Audio::Output out : {Audio::Output::Null, Audio::Output::Hardware, Audio::Output::Silent}) {
    Loaded l = open(out);
    for (auto& [name, bytes] : bad) EXPECT_FALSE(l.audio->loadClip(std::string("sound/") + name)) << name;
    const ClipRef c = l.audio->loadClip("sound/cut");
    ASSERT_TRUE(c);
    // The whole file has 44 + 200 bytes. Without the last 51, 149 data bytes remain: 74 whole
    // 2-byte frames and one odd byte, which is dropped.
    EXPECT_EQ(c->frames(), 100 - 26);
  }
}

// The silent output mixes nothing, yet its sources move through their clips exactly as on the mixing device.
TEST_F(ClipLoading, SilentSourcesKeepTime) {
  Loaded mixing = open(Audio::Output::Null), silent = open(Audio::Output::Silent);
  // Filled in the order mixing loop, mixing once, silent loop, silent once, so index i + 2 is the
  // silent partner of i.
  std::vector<AudioSource*> sources;
  for (Loaded* l : {&mixing, &silent}) {
    auto* s = l->e->createObject("speaker")->addComponent<AudioSource>();
    s->setPlayOnCreate(false);
    s->setClip(l->audio->loadClip("sound/pcm16_stereo"));
    s->setLoop(true);
    s->play();
    auto* once = l->e->createObject("once")->addComponent<AudioSource>();
    once->setPlayOnCreate(false);
    once->setClip(l->audio->loadClip("sound/rate22050"));
    once->play();
    sources.push_back(s);
    sources.push_back(once);
  }
  // At 60 frames a second this is a third of a second: the looping clip of 5000 / 44100 = 0.11 s
  // wraps twice, and the single one of 5000 / 22050 = 0.23 s ends on the way.
  for (int f = 0; f < 20; ++f) {
    mixing.e->frame();
    silent.e->frame();
    SCOPED_TRACE(f);
    EXPECT_FLOAT_EQ(sources[2]->time(), sources[0]->time());
    EXPECT_EQ(sources[3]->isPlaying(), sources[1]->isPlaying());
    EXPECT_EQ(silent.audio->nullDevice()->lastPeak(), 0.f);
  }
  // Shows that the silent run was compared with one that really made sound.
  EXPECT_GT(mixing.audio->nullDevice()->lastPeak(), 0.f);
  EXPECT_FALSE(sources[3]->isPlaying()) << "the short clip ended";
  EXPECT_EQ(silent.audio->nullDevice()->framesAdvanced(), mixing.audio->nullDevice()->framesAdvanced());
}

// A clip still being decoded plays as silence; once its samples are in, the voice is heard from where it is.
TEST(PendingClip, IsSilentUntilFilledAndKeepsItsPlace) {
  Mixer m(1000);
  // Made from a length alone, with no samples yet. Its rate equals the mixer's, so each output
  // frame moves the voice by one clip frame.
  auto clip = std::make_shared<AudioClip>(std::int64_t(100), 1, 1000);
  const VoiceId v = m.play(clip, {.volume = 1, .loop = false});
  std::vector<float> out(2 * 40);
  m.mix(out.data(), 40);
  EXPECT_EQ(m.position(v), 40);
  for (float x : out) EXPECT_EQ(x, 0.f);
  clip->fill(std::vector<std::int16_t>(100, 16384));
  m.mix(out.data(), 40);
  EXPECT_EQ(m.position(v), 80);
  // 16384 / 32768 is 0.5 at volume 1.
  EXPECT_FLOAT_EQ(out[0], 0.5f);
  clip->fill(std::vector<std::int16_t>(100, 0));  // a second fill changes nothing
  EXPECT_EQ(clip->at(5, 0), 16384);
}

// ADPCM's blocks cannot be read a frame at a time: a long file is decoded whole even where long PCM streams.
TEST_F(ClipLoading, LongAdpcmIsDecodedWholeWhereLongPcmWouldStream) {
  // 5000 frames past the streaming threshold, so that length alone would make a PCM file stream.
  const int frames = int(Audio::kStreamSeconds * Audio::kSampleRate) + 5000;
  std::vector<std::int16_t> tone(static_cast<size_t>(frames));
  for (int k = 0; k < frames; ++k) tone[size_t(k)] = std::int16_t(std::lround(std::sin(k * 0.03) * 12000));
  // ADPCM loses detail, so the two decoded clips are compared with each other below and not with
  // the tone.
  const auto bytes = encodeImaAdpcmWav(AudioClip(std::move(tone), 1, Audio::kSampleRate));
  std::ofstream(root / "sound" / "long_adpcm.wav", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  Loaded now = open(Audio::Output::Null), later = open(Audio::Output::Hardware);
  const ClipRef a = now.audio->loadClip("sound/long_adpcm"), b = later.audio->loadClip("sound/long_adpcm");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->frames(), frames);
  EXPECT_FALSE(b->streamed());
  later.audio->finishLoading();
  ASSERT_TRUE(b->ready());
  EXPECT_EQ(b->samples(), a->samples());
}

}  // namespace
