#pragma once
// Textures converted at build time. Decoding PNGs was most of a window's wait for its first picture, so the
// desktop build keeps next to each <path>.png a <path>.tex: the very pixels the loader makes of that PNG (RGBA32,
// straight alpha, the colour of visible neighbours bled into clear edge pixels), stored so that loading is a read
// and a copy. Each row is a list of stretches, each a count of clear pixels (all four bytes 0, left out of the file)
// followed by a count of pixels stored as they are.
//
// The PNG stays the source: the browser's bundle carries only PNGs, and a .tex that is missing, older than its PNG
// or damaged is reported and its PNG is loaded instead.
//
// File layout, little-endian: "RSTX", u32 version, u32 width, u32 height, u32 flags (bit 0: every pixel opaque),
// u32 payload size in bytes, u64 checksum of the fields before it and the payload; then the payload, row by row:
// u16 clear, u16 stored, `stored` pixels of 4 bytes (R, G, B, A), repeated until the row is full.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct SDL_Surface;

namespace eng::texfile {

inline constexpr const char* kExt = ".tex";
// Written into the resource folder by the converter after the last file: a folder that has it has a .tex for
// every PNG, so a missing one is a fault rather than a folder without converted textures.
inline constexpr const char* kStampFile = "textures.txt";
inline constexpr int kMaxSide = 16384;

// The loader's RGBA32 copy of a decoded picture, clear edge pixels coloured by their visible neighbours (linear
// filtering would otherwise darken every scaled sprite's edge). Null on failure; `decoded` stays the caller's.
// Safe on any thread.
SDL_Surface* prepare(SDL_Surface* decoded);

// The file's bytes for an RGBA32 surface (one that prepare() made).
std::vector<std::uint8_t> encode(const SDL_Surface& rgba32);
// Writes the checksum of a file's header fields and payload into its header (encode() does).
void seal(std::vector<std::uint8_t>& file);

struct Header {
  int width = 0, height = 0;
  bool opaque = false;
};
// The header's fields and the checksum over header and payload; false with `error` set when they are wrong.
bool check(const std::uint8_t* bytes, size_t size, Header& out, std::string& error);
// The rows of a file that check() accepted into `header`, written into `px` (`stride` words a row, room for the
// header's size). False with `error` set when the rows do not add up (never read or written out of bounds), the
// pixels then partly written. Safe on any thread.
bool decodeInto(const std::uint8_t* bytes, size_t size, const Header& header, std::uint32_t* px, int stride,
                std::string& error);
bool readBytes(const std::string& file, std::vector<std::uint8_t>& bytes, std::string& error);

struct Decoded {
  SDL_Surface* surface = nullptr;  // RGBA32; the caller frees it
  bool opaque = false;
  std::string error;  // why there is no surface
};
// Checks everything it reads: a damaged file gives an error, never a read out of bounds. Safe on any thread.
Decoded decode(const std::uint8_t* bytes, size_t size);
Decoded read(const std::string& file);

// Decodes `png`, prepares it and writes the result to `tex`; false with `error` set on failure.
bool convert(const std::string& png, const std::string& tex, std::string& error);

}  // namespace eng::texfile
