// IMA ADPCM: the page's sound. What goes in comes out at the same length and close to the original; damaged
// files are refused or read without going past their bytes.
#include "engine/audio/ima_adpcm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace {

using namespace eng;

// Signal power over error power, in decibels.
double snr(const std::vector<std::int16_t>& want, const std::vector<std::int16_t>& got) {
  double s = 0, n = 0;
  for (size_t i = 0; i < want.size(); ++i) {
    s += double(want[i]) * want[i];
    n += (double(got[i]) - want[i]) * (double(got[i]) - want[i]);
  }
  return n == 0 ? 200 : 10 * std::log10(s / n);
}

std::vector<std::int16_t> signal(int frames, int channels, const std::function<double(int, int)>& f) {
  std::vector<std::int16_t> out;
  for (int k = 0; k < frames; ++k)
    for (int c = 0; c < channels; ++c) out.push_back(std::int16_t(std::lround(std::clamp(f(k, c), -1.0, 1.0) * 32767)));
  return out;
}

TEST(ImaAdpcm, KeepsTheLengthAndComesCloseToTheOriginal) {
  const double pi = std::acos(-1.0);
  struct Case {
    const char* name;
    std::function<double(int, int)> f;
    double minSnr;
  };
  // A tone, a chord that swells (about 40 dB measured), a square wave's jumps: the worst case for a coder of
  // differences, which takes a dozen samples to reach each new level.
  const Case cases[] = {
      {"tone", [&](int k, int c) { return 0.5 * std::sin(2 * pi * 440 * k / 22050.0 + c); }, 35},
      {"chord", [&](int k, int) { return std::min(1.0, k / 3000.0) * 0.3 * (std::sin(2 * pi * 262 * k / 22050.0) +
                                                                           std::sin(2 * pi * 330 * k / 22050.0) +
                                                                           std::sin(2 * pi * 392 * k / 22050.0)); }, 35},
      {"square", [&](int k, int) { return (k / 50) % 2 ? 0.6 : -0.6; }, 4},
  };
  const int spb = ima::samplesPerBlock(1024, 1);
  ASSERT_EQ(spb, 2041);
  for (int channels : {1, 2}) {
    const int block = ima::samplesPerBlock(1024, channels);
    for (int frames : {1, 8, block, block + 1, 3 * block - 5, 20000}) {
      for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " channels " + std::to_string(channels) + " frames " + std::to_string(frames));
        const AudioClip in(signal(frames, channels, c.f), channels, 22050);
        const std::vector<std::uint8_t> bytes = encodeImaAdpcmWav(in);
        // A quarter of 16-bit PCM, give or take the last block's filling and the headers.
        EXPECT_LE(bytes.size(), 60 + size_t((frames + block - 1) / block) * 1024);
        std::string error;
        const ClipRef out = parseWav(bytes, &error);
        ASSERT_TRUE(out) << error;
        EXPECT_EQ(out->frames(), frames);
        EXPECT_EQ(out->channels(), channels);
        EXPECT_EQ(out->sampleRate(), 22050);
        EXPECT_EQ(out->samples()[0], in.samples()[0]) << "a block starts from its exact sample";
        if (frames >= 1000) {
          EXPECT_GE(snr(in.samples(), out->samples()), c.minSnr);
        }
      }
    }
  }
}

// The fmt chunk's body starts at byte 20, the fact chunk's count at 48, the first block at 60.
TEST(ImaAdpcm, DamagedFilesAreRefusedOrReadWithinTheirBytes) {
  const AudioClip in(signal(5000, 1, [](int k, int) { return std::sin(k * 0.05) * 0.5; }), 1, 22050);
  const std::vector<std::uint8_t> good = encodeImaAdpcmWav(in);
  ASSERT_TRUE(parseWav(good));
  auto with = [&](std::vector<std::pair<size_t, std::uint8_t>> changes) {
    auto b = good;
    for (auto [at, v] : changes) b[at] = v;
    return b;
  };
  std::string error;
  for (const auto& [what, bytes] : std::vector<std::pair<const char*, std::vector<std::uint8_t>>>{
           {"3 bits a sample", with({{20 + 14, 3}})},
           {"three channels", with({{20 + 2, 3}})},
           {"samples per block not the block size's", with({{20 + 18, 7}})},
           {"a block too small for its headers", with({{20 + 12, 2}, {20 + 13, 0}})},
       }) {
    EXPECT_FALSE(parseWav(bytes, &error)) << what;
    EXPECT_FALSE(error.empty()) << what;
  }
  // A step index past the table is its last entry, not a read past it.
  const ClipRef clamped = parseWav(with({{60 + 2, 255}})), last = parseWav(with({{60 + 2, 88}}));
  ASSERT_TRUE(clamped && last);
  EXPECT_EQ(clamped->samples(), last->samples());
  // A fact chunk that promises more than the blocks hold: the blocks' samples.
  auto more = good;
  more[48] = 0xFF, more[49] = 0xFF, more[50] = 0xFF, more[51] = 0x7F;
  const ClipRef longer = parseWav(more);
  ASSERT_TRUE(longer);
  EXPECT_EQ(longer->frames(), 3 * 2041);
  // Blocks cut off: the whole ones are played, and no more than the file stated.
  std::vector<std::uint8_t> cut(good.begin(), good.end() - 1500);
  const ClipRef shorter = parseWav(cut);
  ASSERT_TRUE(shorter);
  EXPECT_EQ(shorter->frames(), 2041);
}

}  // namespace
