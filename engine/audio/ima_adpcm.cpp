/*
 * Converts between 16-bit samples and blocks of 4-bit codes. Both directions go through
 * Channel::next(), which moves a predicted sample and a step index by one code, so the encoder
 * always knows the value a decoder will arrive at and its errors do not build up unseen. Each
 * block's header restores that state, which lets decodeBlock() work on any block alone.
 * samplesPerBlock() fixes the layout for both, and its 0 makes them return without output.
 */
#include "engine/audio/ima_adpcm.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace eng::ima {
namespace {

constexpr std::array<int, 89> kStep = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
constexpr std::array<int, 8> kIndexMove = {-1, -1, -1, -1, 2, 4, 6, 8};

struct Channel {
  int predictor = 0;
  int index = 0;
  // The decoder's step; the encoder runs the same one so both stay in step.
  std::int16_t next(int nibble) {
    // The lower three bits add parts of the step to an eighth of it, and bit 8 is the sign. At
    // index 0 the step is 7, so code 7 gives 0 + 1 + 3 + 7 = 11 and moves the index to 8; code 15
    // gives -11. Small codes shrink the step by one index, large ones grow it faster.
    const int step = kStep[size_t(index)];
    int diff = step >> 3;
    if (nibble & 1) diff += step >> 2;
    if (nibble & 2) diff += step >> 1;
    if (nibble & 4) diff += step;
    predictor = std::clamp(nibble & 8 ? predictor - diff : predictor + diff, -32768, 32767);
    index = std::clamp(index + kIndexMove[size_t(nibble & 7)], 0, 88);
    return std::int16_t(predictor);
  }
  // The code whose decoded sample comes nearest (all sixteen tried: the textbook bit-by-bit choice is up to a
  // step off).
  int nibbleFor(int sample) const {
    int best = 0, bestError = 1 << 30;
    for (int nibble = 0; nibble < 16; ++nibble) {
      // Tried on a copy, since next() changes the state; the caller applies the chosen code
      // itself.
      Channel trial = *this;
      const int error = std::abs(sample - trial.next(nibble));
      if (error < bestError) {
        best = nibble;
        bestError = error;
      }
    }
    return best;
  }
};

}  // namespace

int samplesPerBlock(int blockAlign, int channels) {
  // Past the 4-byte headers the data must divide into rounds of 4 bytes per channel. The header
  // holds one sample more: 1024 bytes in mono give 1020 * 2 + 1 = 2041, and so do 2048 bytes in
  // stereo.
  if (channels < 1 || blockAlign <= 4 * channels || (blockAlign - 4 * channels) % (4 * channels) != 0) return 0;
  return (blockAlign - 4 * channels) * 2 / channels + 1;
}

void decodeBlock(const std::uint8_t* block, int blockAlign, int channels, std::int16_t* out) {
  const int spb = samplesPerBlock(blockAlign, channels);
  if (spb == 0) return;
  std::array<Channel, 2> ch{};
  for (int c = 0; c < channels && c < 2; ++c) {
    const std::uint8_t* h = block + 4 * c;
    ch[size_t(c)].predictor = std::int16_t(h[0] | h[1] << 8);
    ch[size_t(c)].index = std::min<int>(h[2], 88);
    out[c] = std::int16_t(ch[size_t(c)].predictor);
  }
  // After the headers: per channel in turn, 4 bytes of 8 samples, low nibble first.
  const std::uint8_t* p = block + 4 * channels;
  // Each group holds 8 frames, written from frame 1 on because the header already supplied frame
  // 0.
  for (int group = 0; group < (spb - 1) / 8; ++group) {
    for (int c = 0; c < channels; ++c) {
      for (int i = 0; i < 8; ++i) {
        const int nibble = (p[i / 2] >> (4 * (i & 1))) & 15;
        out[size_t(1 + group * 8 + i) * size_t(channels) + size_t(c)] = ch[size_t(c)].next(nibble);
      }
      p += 4;
    }
  }
}

std::vector<std::uint8_t> encode(std::span<const std::int16_t> samples, int channels, int blockAlign) {
  const int spb = samplesPerBlock(blockAlign, channels);
  std::vector<std::uint8_t> out;
  if (spb == 0 || channels > 2) return out;
  const size_t frames = samples.size() / size_t(channels);
  const size_t blocks = (frames + size_t(spb) - 1) / size_t(spb);
  // The zeros matter: codes are OR-ed in two to a byte below, and the header's fourth byte stays
  // 0.
  out.assign(blocks * size_t(blockAlign), 0);
  // Frames past the end read as the last one, which is how the final block gets filled.
  auto at = [&](size_t frame, int c) {
    return frames == 0 ? 0 : int(samples[std::min(frame, frames - 1) * size_t(channels) + size_t(c)]);
  };
  std::array<Channel, 2> ch{};
  // The step size starts where the first block is coded best: from the smallest, a loud start is smeared over
  // its first dozen samples (a click where a sound begins).
  for (int c = 0; c < channels && frames > 0; ++c) {
    double bestError = -1;
    // Every fourth index is tried by coding the whole first block and summing the squared errors;
    // on a tie the smaller index stays.
    for (int start = 0; start <= 88; start += 4) {
      Channel k{at(0, c), start};
      double error = 0;
      for (size_t f = 1; f < std::min(frames, size_t(spb)); ++f) {
        const int want = at(f, c), got = k.next(k.nibbleFor(want));
        error += double(want - got) * double(want - got);
      }
      if (bestError < 0 || error < bestError) {
        bestError = error;
        ch[size_t(c)].index = start;
      }
    }
  }
  for (size_t b = 0; b < blocks; ++b) {
    std::uint8_t* block = out.data() + b * size_t(blockAlign);
    const size_t first = b * size_t(spb);
    for (int c = 0; c < channels; ++c) {
      Channel& k = ch[size_t(c)];
      // The predictor restarts from the exact sample, as the decoder's will from the header, so
      // coding errors end with the block.
      k.predictor = at(first, c);
      block[4 * c] = std::uint8_t(k.predictor & 0xFF);
      block[4 * c + 1] = std::uint8_t((k.predictor >> 8) & 0xFF);
      block[4 * c + 2] = std::uint8_t(k.index);  // carried over: no new start-up of the step size each block
    }
    std::uint8_t* p = block + 4 * channels;
    for (int group = 0; group < (spb - 1) / 8; ++group) {
      for (int c = 0; c < channels; ++c) {
        Channel& k = ch[size_t(c)];
        for (int i = 0; i < 8; ++i) {
          const int nibble = k.nibbleFor(at(first + 1 + size_t(group * 8 + i), c));
          // Advances the real state with the code just chosen, so the next choice starts from the
          // decoder's value and not from the true sample.
          k.next(nibble);
          p[i / 2] |= std::uint8_t(nibble << (4 * (i & 1)));
        }
        p += 4;
      }
    }
  }
  return out;
}

}  // namespace eng::ima
