#pragma once
// IMA ADPCM as WAV files hold it (format tag 0x11): four bits a sample, in blocks that each start afresh from a
// header per channel (the first sample, and where the step size stands). A quarter of 16-bit PCM's size, which
// is what the browser's page downloads its music as; the desktop keeps PCM.
#include <cstdint>
#include <span>
#include <vector>

namespace eng::ima {

inline constexpr std::uint16_t kTag = 0x11;

// Samples per channel in a block of `blockAlign` bytes; 0 when no whole block fits that size.
int samplesPerBlock(int blockAlign, int channels);

// One block into samplesPerBlock(blockAlign, channels) frames of interleaved samples. A step index past the
// table's end (a damaged header) is taken as the last one.
void decodeBlock(const std::uint8_t* block, int blockAlign, int channels, std::int16_t* out);

// Interleaved samples into whole blocks; the last block is filled up by repeating the last frame (the file's
// fact chunk keeps the true length).
std::vector<std::uint8_t> encode(std::span<const std::int16_t> samples, int channels, int blockAlign);

}  // namespace eng::ima
