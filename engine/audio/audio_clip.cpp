/*
 * Holds sound clips as 16-bit samples and moves them between WAV files and memory. A clip is
 * either complete from the start, or made with its length alone and given its samples (or just its
 * opening frames) later, possibly by another thread. Reading runs in two stages: the chunks are
 * scanned into a layout, then the data is converted according to that layout, so a caller can
 * learn a clip's length without touching its sound. The same scan serves files and memory buffers.
 * Clips can also be written back as PCM or IMA ADPCM files.
 */
#include "engine/audio/audio_clip.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/ima_adpcm.h"

namespace eng {

const std::vector<std::int16_t> AudioClip::kNone;

// Any channel count other than 2 is taken as mono. frames_ is computed from samples_ and
// channels_, so the class has to declare those two before it. Seven stereo samples give 7 / 2 = 3
// frames, and the body trims the vector to 6.
AudioClip::AudioClip(std::vector<std::int16_t> samples, int channels, int sampleRate, std::string name)
    : samples_(std::move(samples)),
      channels_(channels == 2 ? 2 : 1),
      rate_(sampleRate),
      frames_(std::int64_t(samples_.size()) / channels_),
      name_(std::move(name)) {
  samples_.resize(size_t(frames_ * channels_));  // drop a dangling half frame
}

// A clip whose length is known but whose samples are still to come through fill(). A negative
// length becomes 0.
AudioClip::AudioClip(std::int64_t frames, int channels, int sampleRate, std::string name)
    : ready_(false),
      channels_(channels == 2 ? 2 : 1),
      rate_(sampleRate),
      frames_(frames > 0 ? frames : 0),
      name_(std::move(name)) {}

// A clip played from its file; fillHead() supplies its opening frames. The format fields read
// source before it is moved into source_, so source_ has to be declared after them.
AudioClip::AudioClip(std::shared_ptr<const WavSource> source, std::string name)
    : ready_(false),
      channels_(source->layout.clipChannels()),
      rate_(source->layout.sampleRate),
      frames_(source->layout.frames()),
      name_(std::move(name)),
      source_(std::move(source)) {}

// The first head given stays; later calls do nothing. The check and the store are separate steps,
// so one thread at a time may fill a given clip.
void AudioClip::fillHead(std::vector<std::int16_t> samples) const {
  if (headReady_.load(std::memory_order_acquire)) return;
  // Cuts to the clip's length and then to whole frames: 5 stereo samples for a 4-frame clip give
  // min(5, 8) / 2 * 2 = 4.
  samples.resize(std::min(samples.size(), size_t(frames_ * channels_)) / size_t(channels_) * size_t(channels_));
  head_ = std::move(samples);
  // Stored after head_ is in place: a thread that sees the flag through an acquire load also sees
  // the finished samples. Setting it earlier would expose a vector still being moved.
  headReady_.store(true, std::memory_order_release);
}

std::size_t AudioClip::residentBytes() const {
  return (samples().size() + head().size()) * sizeof(std::int16_t);
}

void AudioClip::fill(std::vector<std::int16_t> samples) const {
  if (ready()) return;
  // The length announced at construction stands: missing samples become zeros, which is silence,
  // and surplus ones are dropped.
  samples.resize(size_t(frames_ * channels_));
  samples_ = std::move(samples);
  ready_.store(true, std::memory_order_release);
}

// Shared by pendingWavClip and resampled, so a pending clip announces the length its converted
// samples will have. 1000 frames from 48000 to 44100 give 918.75, rounded to 919. A rate of zero
// or less leaves the count as it is.
std::int64_t AudioClip::resampledFrames(std::int64_t frames, int fromRate, int toRate) {
  if (toRate <= 0 || fromRate <= 0 || toRate == fromRate || frames == 0) return frames;
  return std::int64_t(std::llround(double(frames) * toRate / fromRate));
}

std::shared_ptr<const AudioClip> AudioClip::resampled(int sampleRate) const {
  if (!ready()) {
    // Nothing to convert yet: the same length at the new rate, silent.
    return std::make_shared<AudioClip>(resampledFrames(frames_, rate_, sampleRate), channels_,
                                       sampleRate > 0 ? sampleRate : rate_, name_);
  }
  // Nothing to convert, so the result is a plain copy. This also keeps a zero rate out of the
  // division below.
  if (sampleRate <= 0 || sampleRate == rate_ || frames_ == 0 || rate_ <= 0)
    return std::make_shared<AudioClip>(samples_, channels_, sampleRate > 0 ? sampleRate : rate_, name_);
  const auto outFrames = resampledFrames(frames_, rate_, sampleRate);
  std::vector<std::int16_t> out(size_t(outFrames * channels_));
  // Source frames advanced per output frame. From 22050 to 44100 it is 0.5, so output frame 3 lies
  // at 1.5: halfway between source frames 1 and 2.
  const double step = double(rate_) / sampleRate;
  for (std::int64_t j = 0; j < outFrames; ++j) {
    const double src = double(j) * step;
    auto i0 = std::int64_t(src);
    if (i0 >= frames_) i0 = frames_ - 1;
    // At the last source frame both indices are the same, so a equals b and the final sample is
    // held instead of reading past the end.
    const std::int64_t i1 = std::min(i0 + 1, frames_ - 1);
    const double f = src - double(i0);
    for (int c = 0; c < channels_; ++c) {
      const double a = samples_[size_t(i0 * channels_ + c)];
      const double b = samples_[size_t(i1 * channels_ + c)];
      out[size_t(j * channels_ + c)] = std::int16_t(std::lround(a + (b - a) * f));
    }
  }
  return std::make_shared<AudioClip>(std::move(out), channels_, sampleRate, name_);
}

// ---- WAV ----

namespace {

// Built byte by byte, so the pointer needs no alignment and the host's byte order does not matter.
std::uint32_t u32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t u16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }

// The result is false in every case, which lets a caller report and leave in one statement. error
// may be null.
bool fail(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}

constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kFloat = 3;
constexpr std::uint16_t kExtensible = 0xFFFE;

// The fmt chunk's fields as the scan needs them. samplesPerBlock stays 0 for PCM and float, and
// scanWav tells the block-coded format by that.
struct Format {
  std::uint16_t tag = 0;
  int channels = 0;
  int rate = 0;
  int blockAlign = 0;
  int bits = 0;
  int samplesPerBlock = 0;
};

// size is the length the chunk states, while p needs just the first 26 bytes to be readable, the
// furthest this function looks.
bool readFormat(const std::uint8_t* p, size_t size, Format& f, std::string* error) {
  if (size < 16) return fail(error, "fmt chunk too short");
  f.tag = u16(p);
  f.channels = u16(p + 2);
  // Limited before the cast, since a larger unsigned value could turn negative as an int. The
  // range check below then rejects it.
  f.rate = int(std::min<std::uint32_t>(u32(p + 4), 1u << 30));
  f.blockAlign = u16(p + 12);
  f.bits = u16(p + 14);
  if (f.tag == kExtensible) {
    // The real format is the first two bytes of the sub-format GUID.
    if (size < 40) return fail(error, "extensible fmt chunk too short");
    f.tag = u16(p + 24);
  }
  if (f.tag != kPcm && f.tag != kFloat && f.tag != ima::kTag) return fail(error, "not PCM, float or IMA ADPCM samples");
  if (f.channels < 1) return fail(error, "no channels");
  if (f.rate < 1000 || f.rate > 768000) return fail(error, "unsupported sample rate");
  if (f.tag == ima::kTag) {
    if (f.bits != 4 || f.channels > 2) return fail(error, "unsupported IMA ADPCM format");
    f.samplesPerBlock = ima::samplesPerBlock(f.blockAlign, f.channels);
    // The count the file states must be the one its block size gives.
    if (f.samplesPerBlock == 0 || size < 20 || u16(p + 18) != f.samplesPerBlock)
      return fail(error, "block size does not match the format");
    return true;
  }
  const bool okBits = f.tag == kPcm ? (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32)
                                    : (f.bits == 32 || f.bits == 64);
  if (!okBits) return fail(error, "unsupported sample size");
  // With at least one channel and one byte per sample this also proves blockAlign is not zero, and
  // scanWav divides by it. Stereo 24-bit must state 2 * 3 = 6.
  if (f.blockAlign != f.channels * (f.bits / 8)) return fail(error, "block size does not match the format");
  return true;
}

std::int16_t toInt16(const std::uint8_t* p, const Format& f) {
  if (f.tag == kFloat) {
    double v;
    if (f.bits == 32) {
      float x;
      std::memcpy(&x, p, 4);  // the file is little-endian, like every target we build for
      v = x;
    } else {
      std::memcpy(&v, p, 8);
    }
    // NaN is the one value unequal to itself. It would pass through clamp unchanged, and lround
    // has no defined result for it.
    if (!(v == v)) v = 0;  // NaN
    v = std::clamp(v, -1.0, 1.0);
    // Full scale maps symmetrically: 1.0 gives 32767 and -1.0 gives -32767.
    return std::int16_t(std::lround(v * 32767.0));
  }
  switch (f.bits) {
    // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0 and 255
    // becomes 32512.
    case 8: return std::int16_t((int(p[0]) - 128) * 256);
    case 16: return std::int16_t(u16(p));
    case 24: return std::int16_t(u16(p + 1));  // the top two bytes
    default: return std::int16_t(u16(p + 2));
  }
}

}  // namespace

namespace {

// Walks the chunks through `read(offset, buffer, size)`, which returns the bytes it could read.
template <class Read>
bool scanWav(Read&& read, std::uint64_t n, WavLayout& out, std::string* error) {
  // n is the total size in bytes. out is written once both the fmt and data chunks have been
  // found, so a failed scan leaves it untouched.
  std::uint8_t head[12];
  if (n < 12 || read(0, head, 12) != 12 || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0)
    return fail(error, "not a RIFF/WAVE file");
  Format fmt;
  bool haveFmt = false, haveData = false;
  std::uint64_t dataOffset = 0, dataSize = 0;
  std::int64_t factFrames = -1;
  std::uint64_t pos = 12;
  while (pos + 8 <= n) {
    std::uint8_t ch[8];
    if (read(pos, ch, 8) != 8) break;
    const std::uint64_t size = u32(ch + 4);
    // The loop condition guarantees that the 8-byte header fits, so this subtraction cannot wrap.
    const std::uint64_t avail = n - pos - 8;
    if (std::memcmp(ch, "fmt ", 4) == 0) {
      if (size > avail) return fail(error, "fmt chunk cut short");
      std::uint8_t body[64] = {};
      // An oversized fmt chunk is read as far as the buffer goes, which covers every field
      // readFormat uses.
      const size_t want = size_t(std::min<std::uint64_t>(size, sizeof body));
      if (read(pos + 8, body, want) != want) return fail(error, "fmt chunk cut short");
      if (!readFormat(body, size_t(size), fmt, error)) return false;
      haveFmt = true;
    } else if (std::memcmp(ch, "fact", 4) == 0 && size >= 4 && size <= avail) {
      std::uint8_t body[4];
      if (read(pos + 8, body, 4) == 4) factFrames = u32(body);
    } else if (std::memcmp(ch, "data", 4) == 0 && !haveData) {
      haveData = true;
      dataOffset = pos + 8;
      dataSize = std::min(size, avail);  // a cut-off file keeps the frames it has
    }
    // A chunk that claims more than the file holds must be the last. A cut-off data chunk has
    // already been recorded above.
    if (size > avail) break;
    // RIFF pads chunks to an even length without counting the pad byte: a 17-byte chunk at 12 puts
    // the next one at 12 + 8 + 17 + 1 = 38.
    pos += 8 + size + (size & 1);
  }
  if (!haveFmt) return fail(error, "no fmt chunk");
  if (!haveData) return fail(error, "no data chunk");
  out.tag = fmt.tag;
  out.channels = fmt.channels;
  out.sampleRate = fmt.rate;
  out.blockAlign = fmt.blockAlign;
  out.bits = fmt.bits;
  out.samplesPerBlock = fmt.samplesPerBlock;
  // The stated frame count matters for block-coded data, whose last block may be partly filled.
  // For the other formats the data size gives the length.
  out.factFrames = fmt.samplesPerBlock > 0 ? factFrames : -1;
  out.dataOffset = dataOffset;
  // Drops an incomplete block at the end: 1003 bytes with a block size of 4 become 1000.
  out.dataSize = dataSize / std::uint64_t(fmt.blockAlign) * std::uint64_t(fmt.blockAlign);
  if (error) error->clear();
  return true;
}

// The directory goes first, so a dot in a folder name is not mistaken for the extension:
// "sound/se003_touch01.wav" gives "se003_touch01".
std::string clipName(const std::string& path) {
  std::string name = path;
  if (auto slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
  if (auto dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
  return name;
}

// Owns the descriptor and closes it on every return path. Copying is disabled because two owners
// would close the same descriptor.
struct File {
  int fd = -1;
  explicit File(const std::string& path) : fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~File() {
    if (fd >= 0) ::close(fd);
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  // A failed open or fstat counts as size 0, which the scan rejects as not being a WAV file.
  std::uint64_t size() const {
    struct stat st {};
    return fd >= 0 && ::fstat(fd, &st) == 0 ? std::uint64_t(st.st_size) : 0;
  }
};

}  // namespace

// For formats with a fixed size per frame. data must hold frames * blockAlign bytes, and out needs
// room for frames * clipChannels() samples.
void convertWavFrames(const WavLayout& l, const std::uint8_t* data, std::size_t frames, std::int16_t* out) {
  const int outCh = l.clipChannels();
  if (frames == 0) return;
  if (l.tag == kPcm && l.bits == 16 && l.channels == outCh) {
    std::memcpy(out, data, frames * size_t(outCh) * 2);  // already what we keep (little-endian targets)
    return;
  }
  Format f;
  f.tag = l.tag;
  f.channels = l.channels;
  f.rate = l.sampleRate;
  f.blockAlign = l.blockAlign;
  f.bits = l.bits;
  const size_t bps = size_t(l.bits / 8);
  for (size_t i = 0; i < frames; ++i) {
    // Stepping by the file's block size skips any channels beyond those the clip keeps.
    const std::uint8_t* frame = data + i * size_t(l.blockAlign);
    for (int c = 0; c < outCh; ++c) out[i * size_t(outCh) + size_t(c)] = toInt16(frame + size_t(c) * bps, f);
  }
}

namespace {

// ADPCM's blocks decoded whole, then cut to the file's length.
std::vector<std::int16_t> decodeAdpcm(const WavLayout& l, const std::uint8_t* data, std::int64_t maxFrames) {
  // A negative maxFrames means the whole clip.
  const std::int64_t frames = maxFrames >= 0 ? std::min(maxFrames, l.frames()) : l.frames();
  const size_t ch = size_t(l.channels), spb = size_t(l.samplesPerBlock);
  // Rounded up so that a partly used block is decoded too: 600 frames at 505 per block need 2
  // blocks, and the 1010 decoded frames are then cut to 600.
  const size_t blocks = (size_t(frames) + spb - 1) / spb;
  std::vector<std::int16_t> samples(blocks * spb * ch);
  for (size_t b = 0; b < blocks; ++b)
    ima::decodeBlock(data + b * size_t(l.blockAlign), l.blockAlign, l.channels, samples.data() + b * spb * ch);
  samples.resize(size_t(frames) * ch);
  return samples;
}

}  // namespace

std::vector<std::int16_t> convertWavData(const WavLayout& l, const std::uint8_t* data) {
  if (!l.framesAddressable()) return decodeAdpcm(l, data, -1);
  const size_t frames = size_t(l.frames());
  std::vector<std::int16_t> samples(frames * size_t(l.clipChannels()));
  convertWavFrames(l, data, frames, samples.data());
  return samples;
}

ClipRef parseWav(std::span<const std::uint8_t> bytes, std::string* error, std::string name) {
  auto read = [&](std::uint64_t off, void* buf, size_t size) -> size_t {
    // Checked before the subtraction below, which would wrap for an offset past the end. A short
    // count tells scanWav that the data ran out.
    if (off >= bytes.size()) return 0;
    const size_t k = size_t(std::min<std::uint64_t>(size, bytes.size() - off));
    std::memcpy(buf, bytes.data() + off, k);
    return k;
  };
  WavLayout l;
  if (!scanWav(read, bytes.size(), l, error)) return nullptr;
  return std::make_shared<AudioClip>(convertWavData(l, bytes.data() + l.dataOffset), l.clipChannels(), l.sampleRate,
                                     std::move(name));
}

// Reads the chunk headers and the small fmt and fact bodies, never the sound data, so it costs
// little even for long files.
bool readWavLayout(const std::string& path, WavLayout& out, std::string* error) {
  File f(path);
  if (f.fd < 0) return fail(error, "cannot open the file");
  auto read = [&](std::uint64_t off, void* buf, size_t size) { return readFileAt(f.fd, off, buf, size); };
  return scanWav(read, f.size(), out, error);
}

// out changes on success alone. A short read, as when the file shrank after its layout was taken,
// returns false.
bool readWavSamples(const std::string& path, const WavLayout& layout, std::vector<std::int16_t>& out,
                    std::int64_t maxFrames) {
  File f(path);
  if (f.fd < 0) return false;
  if (!layout.framesAddressable()) {
    // The whole data chunk is read here; decodeAdpcm applies maxFrames.
    std::vector<std::uint8_t> data(size_t(layout.dataSize));
    if (readFileAt(f.fd, layout.dataOffset, data.data(), data.size()) != data.size()) return false;
    out = decodeAdpcm(layout, data.data(), maxFrames);
    return true;
  }
  const std::int64_t frames = maxFrames >= 0 ? std::min(maxFrames, layout.frames()) : layout.frames();
  const size_t bytes = size_t(frames) * size_t(layout.blockAlign);
  std::vector<std::int16_t> samples(size_t(frames) * size_t(layout.clipChannels()));
  if (layout.tag == kPcm && layout.bits == 16 && layout.channels == layout.clipChannels()) {
    // Already what we keep: straight into the samples, with no second copy of a long file in memory.
    if (readFileAt(f.fd, layout.dataOffset, samples.data(), bytes) != bytes) return false;
  } else {
    std::vector<std::uint8_t> data(bytes);
    if (readFileAt(f.fd, layout.dataOffset, data.data(), data.size()) != data.size()) return false;
    convertWavFrames(layout, data.data(), size_t(frames), samples.data());
  }
  out = std::move(samples);
  return true;
}

// The length is given at the target rate, so whoever fills the clip must convert the samples to
// that rate first.
std::shared_ptr<const AudioClip> pendingWavClip(const std::string& path, const WavLayout& l, int sampleRate) {
  return std::make_shared<AudioClip>(AudioClip::resampledFrames(l.frames(), l.sampleRate, sampleRate), l.clipChannels(),
                                     sampleRate, clipName(path));
}

// The clip keeps the file's own rate; Audio::streams picks files that already match the mixer.
std::shared_ptr<const AudioClip> streamedWavClip(const std::string& path, const WavLayout& l) {
  return std::make_shared<AudioClip>(std::make_shared<const WavSource>(WavSource{path, l}), clipName(path));
}

ClipRef loadWavFile(const std::string& path, std::string* error) {
  File f(path);
  if (f.fd < 0) {
    fail(error, "cannot open the file");
    return nullptr;
  }
  // One read of the whole file.
  std::vector<std::uint8_t> bytes(size_t(f.size()));
  // Shrinks to what was really read, so a short read is handled like a cut-off file.
  bytes.resize(readFileAt(f.fd, 0, bytes.data(), bytes.size()));
  return parseWav(bytes, error, clipName(path));
}

namespace {

// Little-endian fields appended to a WAV file being written. Byte by byte: GCC 12 at -O2 misreads a range
// insert after reserve() as an overflow.
struct WavWriter {
  std::vector<std::uint8_t>& out;
  void u32(std::uint32_t v) {
    // Lowest byte first: 44100, which is 0xAC44, is written as 44 AC 00 00.
    for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
  }
  void u16(std::uint16_t v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
  }
  void tag(const char* t) {
    for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(t[i]));
  }
};

}  // namespace

std::vector<std::uint8_t> encodeWav(const AudioClip& clip) {
  const std::uint32_t dataBytes = std::uint32_t(clip.samples().size() * 2);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  WavWriter w{out};
  const auto ch = std::uint16_t(clip.channels());
  const auto rate = std::uint32_t(clip.sampleRate());
  w.tag("RIFF");
  // The RIFF size counts what follows it: 4 for "WAVE", 24 for the fmt chunk and 8 for the data
  // header. With the 8 bytes before that, the header takes the 44 reserved above.
  w.u32(36 + dataBytes);
  w.tag("WAVE");
  w.tag("fmt ");
  w.u32(16);
  w.u16(kPcm);
  w.u16(ch);
  w.u32(rate);
  // Bytes per second: 44100 stereo gives 44100 * 2 * 2 = 176400.
  w.u32(rate * ch * 2);
  w.u16(std::uint16_t(ch * 2));
  w.u16(16);
  w.tag("data");
  w.u32(dataBytes);
  for (std::int16_t s : clip.samples()) w.u16(std::uint16_t(s));
  return out;
}

std::vector<std::uint8_t> encodeImaAdpcmWav(const AudioClip& clip, int blockAlign) {
  const std::vector<std::uint8_t> blocks = ima::encode(clip.samples(), clip.channels(), blockAlign);
  const int spb = ima::samplesPerBlock(blockAlign, clip.channels());
  std::vector<std::uint8_t> out;
  WavWriter w{out};
  const auto ch = std::uint16_t(clip.channels());
  const auto rate = std::uint32_t(clip.sampleRate());
  const auto dataBytes = std::uint32_t(blocks.size());
  w.tag("RIFF");
  // "WAVE", the fmt chunk with its 20-byte body, the fact chunk, and the data header, each with
  // its own 8 header bytes where it is a chunk.
  w.u32(4 + 28 + 12 + 8 + dataBytes);
  w.tag("WAVE");
  w.tag("fmt ");
  w.u32(20);
  w.u16(ima::kTag);
  w.u16(ch);
  w.u32(rate);
  // Bytes per second, from the size and length of a block: 44100 * 256 / 505 gives 22355. The
  // product is taken in 64 bits because a high rate with large blocks exceeds 32, and a zero spb
  // must not be divided by.
  w.u32(spb > 0 ? std::uint32_t(std::uint64_t(rate) * std::uint64_t(blockAlign) / std::uint64_t(spb)) : 0);
  w.u16(std::uint16_t(blockAlign));
  w.u16(4);
  // The size of the extra format field that follows, the samples per block. readFormat rejects the
  // file unless that field agrees with the block size.
  w.u16(2);
  w.u16(std::uint16_t(spb));
  w.tag("fact");
  w.u32(4);
  // The true length, since the blocks may decode to more frames than the clip has.
  w.u32(std::uint32_t(clip.frames()));
  w.tag("data");
  w.u32(dataBytes);
  for (std::uint8_t b : blocks) out.push_back(b);
  return out;
}

// pread may deliver less than asked, so it is repeated until the buffer is full. End of file or an
// error stops it, and callers detect either by comparing the count returned. The descriptor's own
// position is not moved.
std::size_t readFileAt(int fd, std::uint64_t offset, void* buf, std::size_t size) {
  std::size_t got = 0;
  while (got < size) {
    const ssize_t r = ::pread(fd, static_cast<char*>(buf) + got, size - got, off_t(offset + got));
    if (r <= 0) break;
    got += std::size_t(r);
  }
  return got;
}

}  // namespace eng
