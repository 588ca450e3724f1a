#pragma once
// A picture in memory: 8-bit RGBA, rows top to bottom, no padding. Frame captures and the share image use it.
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct Rgba8 {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba8&) const = default;
};

class RgbaImage {
 public:
  RgbaImage() = default;
  RgbaImage(int w, int h) : w_(w), h_(h), px_(size_t(w > 0 ? w : 0) * size_t(h > 0 ? h : 0) * 4, 0) {}

  int width() const { return w_; }
  int height() const { return h_; }
  bool empty() const { return px_.empty(); }
  std::uint8_t* data() { return px_.data(); }
  const std::uint8_t* data() const { return px_.data(); }
  int pitch() const { return w_ * 4; }

  // Out-of-range reads give transparent black rather than a crash.
  Rgba8 at(int x, int y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return {};
    const std::uint8_t* p = &px_[(size_t(y) * size_t(w_) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  void set(int x, int y, Rgba8 c) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    std::uint8_t* p = &px_[(size_t(y) * size_t(w_) + size_t(x)) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
  }
  bool operator==(const RgbaImage&) const = default;

  // PNG through SDL_image. Both return false (and log a warning) on failure.
  bool savePng(const std::string& path) const;
  static bool loadPng(const std::string& path, RgbaImage& out);

 private:
  int w_ = 0, h_ = 0;
  std::vector<std::uint8_t> px_;
};

}  // namespace eng
