#pragma once
// What a window run showed, for --timing: when the game's first picture appeared and how evenly the pictures
// followed one another. A step of the fixed 1/60 s clock that ran without its picture being shown (catch-up
// after a slow frame) is a missed frame.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace app {

class FrameTimes {
 public:
  FrameTimes() { intervals_.reserve(1 << 16); }
  // A picture was shown at `seconds` (any steady clock) after `steps` steps; `game` is false for the boot
  // scene's pictures, which come before the game's first.
  void shown(double seconds, int steps, bool game) {
    if (!game) return;
    if (shownCount_ == 0) firstAt_ = seconds;
    else if (intervals_.size() < intervals_.capacity()) intervals_.push_back(seconds - lastAt_);
    lastAt_ = seconds;
    ++shownCount_;
    steps_ += steps;
  }
  bool any() const { return shownCount_ > 0; }
  double firstAt() const { return firstAt_; }
  long long shownCount() const { return shownCount_; }
  long long missed() const { return steps_ - shownCount_; }
  // Quantile q (0..1) of the intervals between pictures, in seconds; 0 with fewer than two pictures.
  double interval(double q) const {
    if (intervals_.empty()) return 0;
    std::vector<double> v = intervals_;
    const size_t k = std::min(v.size() - 1, size_t(q * double(v.size())));
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(k), v.end());
    return v[k];
  }
  // One line: the first picture `startToFirstMs` after the program started, then the frame figures.
  std::string summary(double startToFirstMs) const {
    char line[256];
    std::snprintf(
        line, sizeof line,
        "first game picture %.1f ms after the program started; %lld pictures, interval median %.2f ms, p99 %.2f ms, "
        "max %.2f ms; %lld frames missed",
        startToFirstMs, shownCount_, interval(0.5) * 1e3, interval(0.99) * 1e3, interval(1.0) * 1e3, missed());
    return line;
  }

 private:
  std::vector<double> intervals_;
  double firstAt_ = 0, lastAt_ = 0;
  long long shownCount_ = 0, steps_ = 0;
};

}  // namespace app
