// The frame step: fixed steps for the real time that passed, capped catch-up, one picture per call.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/frame_loop.h"
#include "engine/core/engine.h"
#include "engine/render/renderer.h"

namespace {

// Notes, in the render phase, whether the renderer before it drew this frame.
struct DrawProbe : eng::Module {
  eng::Renderer* renderer = nullptr;
  std::vector<bool> drew;
  void renderPhase(eng::Engine&) override { drew.push_back(renderer->autoRender()); }
};

struct Loop : ::testing::Test {
  eng::Engine e;
  eng::Renderer* renderer = nullptr;
  DrawProbe* probe = nullptr;
  std::unique_ptr<app::FrameLoop> loop;
  void SetUp() override {
    e.setClock(std::make_unique<eng::FixedClock>());
    e.setScreenSize(54, 96);
    auto r = eng::Renderer::offscreen(54, 96);
    ASSERT_TRUE(r);
    renderer = e.addModule(std::move(r));
    probe = e.addModule(std::make_unique<DrawProbe>());
    probe->renderer = renderer;
    loop = std::make_unique<app::FrameLoop>(e, renderer);
  }
};

TEST_F(Loop, StepsFollowRealTimeWithTheRemainderCarriedAndACappedCatchUp) {
  const double step = eng::kFrameStep;
  struct Case {
    double elapsed;
    int steps;
  };
  // 120 Hz: every other call steps; a stall of a second runs only the cap and drops the rest.
  const Case cases[] = {{step / 2, 0}, {step / 2, 1}, {step * 2.5, 2}, {step * 0.6, 1},
                        {1.0, 4},      {0.0, 0},      {step * 0.99, 0}};
  long long frames = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(loop->iterate(c.elapsed), c.steps) << "after " << frames << " frames, elapsed " << c.elapsed;
    frames += c.steps;
    EXPECT_EQ(e.time().frameCount, frames);
  }
  // One step per call of exactly one step, for any number of calls (the headless run).
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(loop->iterate(step), 1) << "call " << i;
}

TEST_F(Loop, OnlyTheLastStepOfACallDrawsUnlessTheRunAsksForMore) {
  loop->iterate(3 * eng::kFrameStep);
  EXPECT_EQ(probe->drew, (std::vector<bool>{false, false, true}));

  probe->drew.clear();
  loop->drawStep = [](long long frame, bool last) { return last || frame == 5; };
  loop->iterate(3 * eng::kFrameStep);  // frames 4, 5, 6
  EXPECT_EQ(probe->drew, (std::vector<bool>{false, true, true}));
}

TEST_F(Loop, StopEndsTheCatchUpAtOnce) {
  loop->afterStep = [&] {
    if (e.time().frameCount == 2) loop->stop();
  };
  EXPECT_EQ(loop->iterate(1.0), 2);
  EXPECT_FALSE(loop->running());
  EXPECT_EQ(loop->iterate(1.0), 0);
  EXPECT_EQ(e.time().frameCount, 2);
}

}  // namespace
