#pragma once
// Game time. The simulation always advances by a fixed step; the clock only tells real time.
#include <chrono>

namespace eng {

constexpr double kFrameStep = 1.0 / 60.0;

struct Time {
  float deltaTime = 0;          // scaled frame delta
  float unscaledDeltaTime = 0;  // frame delta ignoring the time scale
  float timeScale = 1;
  double time = 0;  // scaled game time since start-up
  double realtimeSinceStartup = 0;
  long long frameCount = 0;  // frames since start-up, the current one included
  int targetFrameRate = 60;
};

// Source of real time. Injected so headless runs and tests are deterministic.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual double now() const = 0;  // seconds since the clock started
  virtual void onFrame() {}        // called once at the start of every frame
};

// Advances by exactly one step per frame: headless runs, tests, replays.
class FixedClock final : public Clock {
 public:
  explicit FixedClock(double step = kFrameStep) : step_(step) {}
  double now() const override { return t_; }
  void onFrame() override { t_ += step_; }
  void advance(double seconds) { t_ += seconds; }
 private:
  double step_;
  double t_ = 0;
};

class RealClock final : public Clock {
 public:
  RealClock() : start_(std::chrono::steady_clock::now()) {}
  double now() const override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }
 private:
  std::chrono::steady_clock::time_point start_;
};

}  // namespace eng
