#pragma once
// One primary pointer: the mouse's left button and the first finger are the same pointer.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace eng {

// What the platform reports for one frame: is the pointer pressed, and where (logical screen pixels,
// origin top-left, 540x960 by default).
struct PointerSample {
  bool pressed = false;
  Vec2 position{};
  bool operator==(const PointerSample&) const = default;
};

// The pointer as the game reads it during a frame.
struct Pointer {
  bool down = false;  // went down this frame
  bool held = false;  // is down now
  bool up = false;    // went up this frame
  Vec2 position{};    // pixels
};

// Derives the edges from consecutive samples. A press and release between two frames is not seen;
// the platform layer keeps a press that went down and up within one frame as pressed for that frame.
class Input {
 public:
  void beginFrame(const PointerSample& s) {
    p_.down = s.pressed && !prev_;
    p_.up = !s.pressed && prev_;
    p_.held = s.pressed;
    p_.position = s.position;
    prev_ = s.pressed;
  }
  const Pointer& pointer() const { return p_; }
  void reset() {
    p_ = {};
    prev_ = false;
  }
 private:
  Pointer p_;
  bool prev_ = false;
};

// Recorded pointer frames. Text format, one change per line:
//   <frame> <0|1> <x> <y>     [# comment]
// meaning: from engine frame <frame> on (1 = the first frame), the pointer is released (0) or pressed (1) at
// pixel (x, y). Frames must not decrease. '#' starts a comment, on its own line or after a change. A recording
// starts with a header comment naming what reproduces it:
//   # ropeswing replay seed=<seed> build=<build id>
// A file without it is a hand-written script and is fine.
class PointerScript {
 public:
  struct Change {
    long long frame;
    PointerSample sample;
  };
  struct Header {
    bool present = false;
    std::uint64_t seed = 0;
    std::string build;
  };
  static constexpr const char* kHeaderTag = "ropeswing replay";

  // The picture the positions belong to; a position outside it is moved to its edge (see warning()).
  void setPicture(int width, int height) {
    width_ = width;
    height_ = height;
  }
  // Returns false and fills error with one line on a malformed file.
  bool load(const std::string& path, std::string& error);
  bool parse(const std::string& text, std::string& error);
  // After a successful parse: one line about what was accepted only after a change (positions moved into the
  // picture), or empty.
  const std::string& warning() const { return warning_; }
  const Header& header() const { return header_; }
  void setHeader(std::uint64_t seed, std::string build) { header_ = {true, seed, std::move(build)}; }
  std::string serialize() const;
  bool save(const std::string& path) const;

  // Appends a change if the sample differs from the last one.
  void record(long long frame, const PointerSample& s);
  PointerSample sampleAt(long long frame) const;
  const std::vector<Change>& changes() const { return changes_; }

 private:
  std::vector<Change> changes_;
  Header header_;
  std::string warning_;
  int width_ = 540, height_ = 960;
};

// A pointer position inside a width x height picture: outside positions go to the nearest edge, and a position
// that is not a number at all goes to the centre.
Vec2 clampToPicture(Vec2 p, int width, int height);

}  // namespace eng
