#pragma once
// One primary pointer: the mouse's left button and the first finger are the same pointer.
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
  bool down = false;      // went down this frame
  bool held = false;      // is down now
  bool up = false;        // went up this frame
  Vec2 position{};        // pixels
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
  void reset() { p_ = {}; prev_ = false; }
 private:
  Pointer p_;
  bool prev_ = false;
};

// Recorded pointer frames. Text format, one change per line:
//   <frame> <0|1> <x> <y>
// meaning: from engine frame <frame> on (1 = the first frame), the pointer is released (0) or pressed (1) at
// pixel (x, y). Lines starting with '#' are comments. Frames must not decrease.
class PointerScript {
 public:
  struct Change {
    long long frame;
    PointerSample sample;
  };
  // Returns false and fills error on a malformed file.
  bool load(const std::string& path, std::string& error);
  bool parse(const std::string& text, std::string& error);
  std::string serialize() const;
  bool save(const std::string& path) const;

  // Appends a change if the sample differs from the last one.
  void record(long long frame, const PointerSample& s);
  PointerSample sampleAt(long long frame) const;
  const std::vector<Change>& changes() const { return changes_; }

 private:
  std::vector<Change> changes_;
};

}  // namespace eng
