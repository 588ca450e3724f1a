// Copies a build's resource folder into the folder the web page preloads, making the sound smaller on the way:
// a phone page downloads every byte before the first frame, and a phone speaker plays mono.
//   pack_res <res dir> <out dir> <sample rate>
// Every file is copied as it is, except .wav files, which become mono at the given rate, and the desktop's
// converted textures, which are left out (the page loads the far smaller PNGs). The music (a clip of 10 s or
// more) is IMA ADPCM, a quarter of 16-bit PCM: it was over a third of the download, and its 26-31 dB of
// signal to noise is heard as a faint hiss at most; the short effects, bright and loud where the coder does
// worst, stay 16-bit PCM. A file whose output is newer than its input is skipped, so a rebuild
// only redoes what changed; <out dir>.stamp names the sound's format, and a change of it redoes every sound.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/render/texture_file.h"

namespace fs = std::filesystem;

namespace {

// Mono at `rate`. Halving the rate (the generated files' 44100 to 22050) low-passes with a [1 2 1] kernel
// first so the dropped half of the band does not fold back as noise; other ratios use the engine's resampler.
eng::ClipRef shrink(const eng::AudioClip& in, int rate) {
  const std::int64_t n = in.frames();
  std::vector<std::int16_t> mono(static_cast<size_t>(n));
  for (std::int64_t i = 0; i < n; ++i) mono[size_t(i)] = std::int16_t((int(in.at(i, 0)) + int(in.at(i, 1))) / 2);
  if (in.sampleRate() == rate) return std::make_shared<eng::AudioClip>(std::move(mono), 1, rate, in.name());
  if (in.sampleRate() != 2 * rate) {
    return eng::AudioClip(std::move(mono), 1, in.sampleRate(), in.name()).resampled(rate);
  }
  std::vector<std::int16_t> out(static_cast<size_t>(n / 2));
  for (std::int64_t j = 0; j < n / 2; ++j) {
    const std::int64_t i = 2 * j;
    const int prev = i > 0 ? mono[size_t(i - 1)] : mono[size_t(i)];
    const int next = i + 1 < n ? mono[size_t(i + 1)] : mono[size_t(i)];
    out[size_t(j)] = std::int16_t((prev + 2 * mono[size_t(i)] + next) / 4);
  }
  return std::make_shared<eng::AudioClip>(std::move(out), 1, rate, in.name());
}

constexpr float kAdpcmSeconds = 10;

bool upToDate(const fs::path& in, const fs::path& out) {
  std::error_code ec;
  return fs::exists(out, ec) && fs::last_write_time(out, ec) >= fs::last_write_time(in, ec) && !ec;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: pack_res <res dir> <out dir> <sample rate>\n");
    return 2;
  }
  const fs::path src = argv[1], dst = argv[2];
  const int rate = std::atoi(argv[3]);
  if (rate < 8000 || rate > 96000) {
    std::fprintf(stderr, "pack_res: sample rate %s is not between 8000 and 96000\n", argv[3]);
    return 2;
  }
  std::error_code ec;
  if (!fs::is_directory(src, ec)) {
    std::fprintf(stderr, "pack_res: %s is not a folder\n", src.c_str());
    return 1;
  }
  // Beside the folder, not in it: everything in it goes into the page's data.
  const fs::path stampFile = dst.string() + ".stamp";
  const std::string stamp = "wav mono " + std::to_string(rate) + " Hz, from 10 s ima-adpcm block 1024\n";
  std::string was;
  if (std::ifstream in{stampFile}) was.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  const bool soundsStale = was != stamp;
  int failures = 0;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    const fs::path rel = fs::relative(entry.path(), src);
    if (entry.path().extension() == eng::texfile::kExt || rel == eng::texfile::kStampFile) continue;
    const fs::path out = dst / rel;
    if (upToDate(entry.path(), out) && !(soundsStale && entry.path().extension() == ".wav")) continue;
    fs::create_directories(out.parent_path(), ec);
    if (entry.path().extension() != ".wav") {
      fs::copy_file(entry.path(), out, fs::copy_options::overwrite_existing, ec);
      if (ec) {
        std::fprintf(stderr, "pack_res: cannot copy %s: %s\n", rel.c_str(), ec.message().c_str());
        ++failures;
      }
      continue;
    }
    std::string error;
    eng::ClipRef clip = eng::loadWavFile(entry.path().string(), &error);
    if (!clip) {
      std::fprintf(stderr, "pack_res: %s: %s\n", rel.c_str(), error.c_str());
      ++failures;
      continue;
    }
    const eng::ClipRef packed = shrink(*clip, rate);
    const std::vector<std::uint8_t> bytes =
        packed->length() >= kAdpcmSeconds ? eng::encodeImaAdpcmWav(*packed) : eng::encodeWav(*packed);
    std::ofstream f(out, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!f) {
      std::fprintf(stderr, "pack_res: cannot write %s\n", out.c_str());
      ++failures;
    }
  }
  if (failures == 0 && soundsStale) std::ofstream(stampFile, std::ios::trunc) << stamp;
  return failures == 0 ? 0 : 1;
}
