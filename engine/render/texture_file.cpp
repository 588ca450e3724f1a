/*
 * Turns a picture into a compact file of RGBA32 pixels, in which long fully clear stretches are
 * stored as bare counts, and turns such a file back into pixels. On the way out, convert runs
 * prepare, then encode, which builds the payload and header and has seal add the checksum. On the
 * way in, readBytes fetches the file, check validates header and checksum, and decodeInto unpacks
 * the rows; decode joins the last two. decodeInto takes width and height on faith from the Header,
 * so check must have filled it from the same bytes first. Nothing here keeps mutable shared state
 * between calls.
 */
#include "engine/render/texture_file.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace eng::texfile {
namespace {

constexpr std::uint8_t kMagic[4] = {'R', 'S', 'T', 'X'};
constexpr std::uint32_t kVersion = 1;
// Byte offsets: mark 0, version 4, width 8, height 12, flags 16, payload size 20, checksum 24 to
// 31. encode, seal, check and checksum all rely on these places.
constexpr size_t kHeaderSize = 32;
constexpr std::uint32_t kOpaque = 1;
// A clear stretch shorter than this is stored with the pixels round it: a stretch costs as much as a pixel to
// store and more to copy than a few pixels do.
constexpr int kMinClear = 8;
// The largest count that fits the 16-bit fields of a stretch.
constexpr int kMaxStretch = 65535;

// Numbers are put together byte by byte, low byte first, so the file reads the same on any host
// and p needs no alignment. Bytes 34 12 (hex) give 0x1234.
std::uint32_t get16(const std::uint8_t* p) { return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8; }
std::uint32_t get32(const std::uint8_t* p) { return get16(p) | get16(p + 2) << 16; }
std::uint64_t get64(const std::uint8_t* p) { return std::uint64_t(get32(p)) | std::uint64_t(get32(p + 4)) << 32; }
void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(std::uint8_t(v));
  out.push_back(std::uint8_t(v >> 8));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  put16(out, v & 0xFFFFu);
  put16(out, v >> 16);
}
void put64(std::vector<std::uint8_t>& out, std::uint64_t v) {
  put32(out, std::uint32_t(v));
  put32(out, std::uint32_t(v >> 32));
}

// FNV-1a over 4-byte words in four lanes (one serial chain of multiplies would cost a millisecond a sky), the
// lanes then folded with the header's fields. A changed, cut or reordered word changes it with near certainty;
// it is no signature.
std::uint64_t checksum(const std::uint8_t* header, const std::uint8_t* p, size_t size) {
  constexpr std::uint64_t kPrime = 1099511628211ull;
  std::uint64_t h[4] = {14695981039346656037ull, 1, 2, 3};
  const size_t words = size / 4;
  size_t i = 0;
  for (; i + 4 <= words; i += 4)
    for (size_t k = 0; k < 4; ++k) h[k] = (h[k] ^ get32(p + (i + k) * 4)) * kPrime;
  // The words left after the last full group of four go into lane 0: with 10 words, words 8 and 9
  // land here. encode writes its payload in 4-byte units, so no odd bytes remain.
  for (; i < words; ++i) h[0] = (h[0] ^ get32(p + i * 4)) * kPrime;
  std::uint64_t out = std::uint64_t(size);
  for (std::uint64_t v : h) out = (out ^ v) * kPrime;
  // The mark at 0 is left out because check compares it directly, and the checksum's own field at
  // 24 because it is not known yet when seal calls this.
  for (size_t at = 4; at < 24; at += 4) out = (out ^ get32(header + at)) * kPrime;  // version .. payload size
  return out;
}

// All four channels must be zero, not just alpha: decodeInto restores clear stretches as zero
// bytes, so a transparent pixel coloured by bleedEdges has to be stored or its colour would be
// lost.
bool isClear(const std::uint8_t* px) { return (px[0] | px[1] | px[2] | px[3]) == 0; }

// Linear filtering mixes the colour of fully transparent pixels into the visible edge next to them. Generated
// art leaves those pixels black, which shows as a dark fringe round every scaled sprite. Each transparent pixel
// next to a visible one takes the mean colour of its visible neighbours (its alpha stays 0). Surface: RGBA32.
void bleedEdges(SDL_Surface* s) {
  const int w = s->w, h = s->h, pitch = s->pitch;
  auto* px = static_cast<std::uint8_t*>(s->pixels);
  std::vector<std::uint8_t> src(px, px + size_t(pitch) * size_t(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint8_t* p = &src[size_t(y) * size_t(pitch) + size_t(x) * 4];
      if (p[3] != 0) continue;
      int r = 0, g = 0, b = 0, n = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
          const std::uint8_t* q = &src[size_t(ny) * size_t(pitch) + size_t(nx) * 4];
          if (q[3] == 0) continue;
          r += q[0];
          g += q[1];
          b += q[2];
          ++n;
        }
      if (n == 0) continue;
      std::uint8_t* o = px + size_t(y) * size_t(pitch) + size_t(x) * 4;
      // A plain mean, not weighted by alpha, rounded down: two visible neighbours with red 200 and
      // 101 give 301 / 2 = 150.
      o[0] = std::uint8_t(r / n);
      o[1] = std::uint8_t(g / n);
      o[2] = std::uint8_t(b / n);
    }
}

Decoded failed(std::string why) {
  Decoded d;
  d.error = std::move(why);
  return d;
}

}  // namespace

// Does not free its input; the caller owns both surfaces. Null when SDL cannot convert.
SDL_Surface* prepare(SDL_Surface* decoded) {
  SDL_Surface* s = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
  if (s) bleedEdges(s);
  return s;
}

// Expects a 4-byte RGBA32 surface, as prepare returns. Each row is a series of pairs (clear count,
// stored count), each followed by its stored pixels, and the counts of a row add up to the width.
// A row of 20 with 10 clear, 4 visible, 3 clear and 3 visible pixels becomes one pair (10, 10) and
// 40 bytes of pixels: 44 bytes instead of 80.
std::vector<std::uint8_t> encode(const SDL_Surface& s) {
  std::vector<std::uint8_t> payload;
  bool opaque = true;
  for (int y = 0; y < s.h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(s.pixels) + size_t(y) * size_t(s.pitch);
    for (int x = 0; x < s.w; ++x) opaque = opaque && row[x * 4 + 3] == 255;
    auto clearAt = [&](int i) { return isClear(row + i * 4); };
    int x = 0;
    while (x < s.w) {
      // A clear stretch, kept only if it is long or ends the row...
      int clear = 0;
      while (x + clear < s.w && clear < kMaxStretch && clearAt(x + clear)) ++clear;
      if (clear < kMinClear && x + clear < s.w) clear = 0;
      // ... then the stored pixels, up to the next clear stretch that will be kept.
      int stored = 0;
      for (int at = x + clear; at < s.w;) {
        int run = 0;
        while (at + run < s.w && run < kMinClear && clearAt(at + run)) ++run;
        // Counting stops at kMinClear, since that is enough to know the stretch will be kept; the
        // next round of the outer loop measures it in full.
        if (run == kMinClear || (run > 0 && at + run == s.w)) break;
        const int take = run > 0 ? run : 1;
        // A full stretch ends here and the row goes on with a new pair. At least one pixel is
        // taken before this can happen, so a pair is never (0, 0), which decodeInto refuses.
        if (stored + take > kMaxStretch) break;
        stored += take;
        at += take;
      }
      put16(payload, std::uint32_t(clear));
      put16(payload, std::uint32_t(stored));
      const auto* from = row + size_t(x + clear) * 4;
      payload.insert(payload.end(), from, from + size_t(stored) * 4);
      x += clear + stored;
    }
  }
  std::vector<std::uint8_t> out(kMagic, kMagic + 4);
  put32(out, kVersion);
  put32(out, std::uint32_t(s.w));
  put32(out, std::uint32_t(s.h));
  put32(out, opaque ? kOpaque : 0);
  put32(out, std::uint32_t(payload.size()));
  // Holds the checksum's place until seal fills it in.
  put64(out, 0);
  out.insert(out.end(), payload.begin(), payload.end());
  seal(out);
  return out;
}

// Must run after the last change to header or payload, as both go into the sum. A buffer shorter
// than a header is left as it is.
void seal(std::vector<std::uint8_t>& file) {
  if (file.size() < kHeaderSize) return;
  const std::uint64_t sum = checksum(file.data(), file.data() + kHeaderSize, file.size() - kHeaderSize);
  for (int i = 0; i < 8; ++i) file[24 + size_t(i)] = std::uint8_t(sum >> (8 * i));
}

bool check(const std::uint8_t* bytes, size_t size, Header& out, std::string& error) {
  auto fail = [&](std::string why) {
    error = std::move(why);
    return false;
  };
  if (size < kHeaderSize) return fail("too short for its header (" + std::to_string(size) + " bytes)");
  if (std::memcmp(bytes, kMagic, 4) != 0) return fail("not a converted texture (no RSTX mark)");
  if (const std::uint32_t v = get32(bytes + 4); v != kVersion)
    return fail("format version " + std::to_string(v) + ", this build reads " + std::to_string(kVersion));
  const std::uint32_t w = get32(bytes + 8), h = get32(bytes + 12), flags = get32(bytes + 16);
  const std::uint32_t payloadSize = get32(bytes + 20);
  // Compared while still unsigned, so a huge value cannot turn into a negative int in the Header
  // below.
  if (w == 0 || h == 0 || w > std::uint32_t(kMaxSide) || h > std::uint32_t(kMaxSide))
    return fail("size " + std::to_string(w) + "x" + std::to_string(h) + " out of range");
  if (size - kHeaderSize != payloadSize)
    return fail("payload of " + std::to_string(size - kHeaderSize) + " bytes where the header says " +
                std::to_string(payloadSize));
  // Comes after the size test, which has shown that payloadSize bytes really follow the header.
  if (checksum(bytes, bytes + kHeaderSize, payloadSize) != get64(bytes + 24)) return fail("checksum mismatch");
  out = {int(w), int(h), (flags & kOpaque) != 0};
  return true;
}

// px must have room for hd.height rows of stride words; words beyond the width are left untouched.
// On failure the rows before the fault are already written, so the caller must discard the pixels.
bool decodeInto(const std::uint8_t* bytes, size_t size, const Header& hd, std::uint32_t* px, int stride,
                std::string& error) {
  if (size < kHeaderSize) {
    error = "too short for its header";
    return false;
  }
  auto fail = [&](std::uint32_t y, const char* why) {
    error = "row " + std::to_string(y) + " " + why;
    return false;
  };
  const std::uint32_t w = std::uint32_t(hd.width), h = std::uint32_t(hd.height);
  const std::uint8_t* p = bytes + kHeaderSize;
  const std::uint8_t* const end = bytes + size;
  for (std::uint32_t y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<std::uint8_t*>(px + size_t(y) * size_t(stride));
    std::uint32_t x = 0;
    while (x < w) {
      if (end - p < 4) return fail(y, "cut short");
      const std::uint32_t clear = get16(p), stored = get16(p + 2);
      p += 4;
      // An empty pair would never advance x, and a pair past the width would write outside the
      // row: with 8 pixels left, (4, 5) is refused.
      if ((clear == 0 && stored == 0) || clear + stored > w - x) return fail(y, "does not add up to the width");
      if (size_t(end - p) < size_t(stored) * 4) return fail(y, "cut short");
      std::memset(row + size_t(x) * 4, 0, size_t(clear) * 4);
      std::memcpy(row + size_t(x + clear) * 4, p, size_t(stored) * 4);
      p += size_t(stored) * 4;
      x += clear + stored;
    }
  }
  // Every row is complete here, so extra bytes mean the payload does not match the header's size.
  if (p != end) {
    error = std::to_string(end - p) + " bytes left over after the last row";
    return false;
  }
  return true;
}

Decoded decode(const std::uint8_t* bytes, size_t size) {
  Decoded d;
  Header hd;
  if (!check(bytes, size, hd, d.error)) return d;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, hd.width, hd.height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return failed(std::string("no memory for its pixels: ") + SDL_GetError());
  if (!decodeInto(bytes, size, hd, static_cast<std::uint32_t*>(s->pixels), s->pitch / 4, d.error)) {
    SDL_FreeSurface(s);
    return d;
  }
  // From here the surface belongs to the caller; on a failed decode it was freed above.
  d.surface = s;
  d.opaque = hd.opaque;
  return d;
}

// An empty file counts as read and leaves bytes empty; check then refuses it as too short.
bool readBytes(const std::string& file, std::vector<std::uint8_t>& bytes, std::string& error) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(file.c_str(), "rb"), std::fclose);
  if (!f) {
    error = std::string("cannot be opened: ") + std::strerror(errno);
    return false;
  }
  // The whole file in one read: the pixels are a few hundred kilobytes to two megabytes.
  bytes.clear();
  if (std::fseek(f.get(), 0, SEEK_END) == 0) {
    const long n = std::ftell(f.get());
    if (n > 0) bytes.resize(size_t(n));
    std::rewind(f.get());
  }
  if (!bytes.empty() && std::fread(bytes.data(), 1, bytes.size(), f.get()) != bytes.size()) {
    error = "cannot be read";
    return false;
  }
  return true;
}

Decoded read(const std::string& file) {
  std::vector<std::uint8_t> bytes;
  Decoded d;
  if (!readBytes(file, bytes, d.error)) return d;
  return decode(bytes.data(), bytes.size());
}

bool convert(const std::string& png, const std::string& tex, std::string& error) {
  SDL_Surface* decoded = IMG_Load(png.c_str());
  if (!decoded) {
    error = std::string("cannot decode ") + png + ": " + IMG_GetError();
    return false;
  }
  SDL_Surface* s = prepare(decoded);
  SDL_FreeSurface(decoded);
  if (!s) {
    error = std::string("cannot convert ") + png + ": " + SDL_GetError();
    return false;
  }
  const std::vector<std::uint8_t> bytes = encode(*s);
  SDL_FreeSurface(s);
  // Written under a temporary name and renamed: a build stopped half-way leaves no half file for the game.
  const std::string part = tex + ".part";
  std::FILE* f = std::fopen(part.c_str(), "wb");
  const bool wrote = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Closing flushes buffered data, so an error here is a failed write too. The file is closed
  // either way, and f then serves only as a flag that keeps the rename from running.
  if (f && std::fclose(f) != 0) f = nullptr;
  if (!wrote || !f || std::rename(part.c_str(), tex.c_str()) != 0) {
    error = "cannot write " + tex + ": " + std::strerror(errno);
    std::remove(part.c_str());
    return false;
  }
  return true;
}

}  // namespace eng::texfile
