// Cost of the engine's own frame: objects ticking, tasks waking.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/engine.h"

namespace {

struct Spinner : eng::Component {
  ENG_CLONEABLE(Spinner)
  float angle = 0;
  void update() override {
    angle += 90.f * engine().time().deltaTime;
    gameObject().setLocalEuler({0, 0, angle});
  }
};

struct Waiter : eng::Component {
  ENG_CLONEABLE(Waiter)
  long long wakes = 0;
  void onStart() override { startTask(loop()); }
  eng::Task loop() {
    for (;;) {
      co_await eng::NextFrame{};
      ++wakes;
    }
  }
};

std::unique_ptr<eng::Engine> makeEngine() {
  auto e = std::make_unique<eng::Engine>();
  e->setClock(std::make_unique<eng::FixedClock>());
  return e;
}

// One frame of a scene of N objects with one ticking component each.
void BM_FrameOfObjects(benchmark::State& state) {
  auto e = makeEngine();
  const int n = int(state.range(0));
  e->registerScene(0, "bench", [n](eng::Engine& en) {
    for (int i = 0; i < n; ++i) en.createObject("o")->addComponent<Spinner>();
  });
  e->loadScene(0);
  e->frame();
  e->frame();
  for (auto _ : state) e->frame();
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameOfObjects)->Arg(1000)->Unit(benchmark::kMicrosecond);

// One frame in which N tasks, each waiting for the next frame, resume once.
void BM_ResumeWaitingTasks(benchmark::State& state) {
  auto e = makeEngine();
  const int n = int(state.range(0));
  e->registerScene(0, "bench", [n](eng::Engine& en) {
    for (int i = 0; i < n; ++i) en.createObject("t")->addComponent<Waiter>();
  });
  e->loadScene(0);
  e->frame();
  e->frame();
  for (auto _ : state) e->frame();
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ResumeWaitingTasks)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
