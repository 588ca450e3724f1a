#pragma once
// The one frame-step function every platform loop calls.
//
// A window, a headless run and a browser's per-frame callback all drive the game the same way: once per
// displayed frame they call iterate() with the real time that passed. iterate() runs whole fixed steps of
// eng::kFrameStep (1/60 s) for that time, at most kMaxCatchUpSteps of them (a stall never snowballs; the
// rest is dropped), carries the remainder to the next call, and has only the last step draw the picture.
// Gameplay never sees a variable delta: on a 120 Hz display every other call runs no step at all.
//
//   app::FrameLoop loop(engine, renderer);
//   window:   while (loop.running()) { poll events; loop.iterate(secondsSinceLastCall); }
//   headless: for (n frames) loop.iterate(eng::kFrameStep);            // exactly one step per call
//   browser:  emscripten_set_main_loop_arg(callback, &loop, 0, 1);   // callback: loop.iterate(elapsed)
#include <functional>

namespace eng {
class Engine;
class Renderer;
}  // namespace eng

namespace app {

class FrameLoop {
 public:
  static constexpr int kMaxCatchUpSteps = 4;

  // `renderer` may be null (nothing is drawn).
  FrameLoop(eng::Engine& e, eng::Renderer* renderer) : e_(e), renderer_(renderer) {}

  // Whether the step that makes frame `frame` draws its picture; `last` says it is the last step of this call.
  // Default: only the last one does. A headless run draws only what a screenshot needs.
  std::function<bool(long long frame, bool last)> drawStep = [](long long, bool last) { return last; };
  // Called after every step (screenshots, a frame limit calling stop()).
  std::function<void()> afterStep;

  // Runs the steps `elapsedSeconds` of real time call for; returns how many ran.
  int iterate(double elapsedSeconds);

  void stop() { running_ = false; }
  bool running() const { return running_; }

 private:
  eng::Engine& e_;
  eng::Renderer* renderer_;
  double pending_ = 0;  // real time not yet simulated, below one step after each call
  bool running_ = true;
};

}  // namespace app
