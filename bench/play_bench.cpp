// Cost of a played frame of the whole game: the game scene, headless (offscreen picture, null audio), with a
// scripted player who starts the run and then anchors, holds and lets go in a fixed rhythm.
// Reports the median and the 99th percentile of the per-frame cost, with and without drawing the picture.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/support/bench_game.h"
#include "content/scenes/scenes.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/picking.h"
#include "engine/render/renderer.h"
#include "engine/services/services.h"
#include "engine/storage/kv_store.h"

namespace {

// Start at the centre, then every 90 frames anchor somewhere above the character for 50 frames.
class RhythmPlayer final : public eng::PointerSource {
 public:
  eng::PointerSample sample(long long frame) override {
    eng::PointerSample s;
    if (frame >= 30 && frame < 34) {
      s.pressed = true;
      s.position = {270, 480};
    } else if (frame >= 60) {
      const long long k = (frame - 60) / 90, t = (frame - 60) % 90;
      const float xs[] = {170, 370, 270, 120, 420};
      s.pressed = t < 50;
      s.position = {xs[k % 5], 330};
    }
    return s;
  }
};

struct Game {
  RhythmPlayer player;
  bench::BenchGame run;
  explicit Game(bool draw) : run(&player, draw, eng::Audio::Output::Null, false) {}
};

void BM_PlayedFrame(benchmark::State& state) {
  const int frames = int(state.range(0));
  std::vector<double> costs;
  costs.reserve(size_t(frames) * 4);
  for (auto _ : state) {
    state.PauseTiming();
    auto game = std::make_unique<Game>(state.range(1) != 0);
    state.ResumeTiming();
    for (int f = 0; f < frames; ++f) {
      const auto t0 = std::chrono::steady_clock::now();
      game->run.e.frame();
      costs.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    state.PauseTiming();
    game.reset();
    state.ResumeTiming();
  }
  std::sort(costs.begin(), costs.end());
  auto at = [&](double q) { return costs[std::min(costs.size() - 1, size_t(q * double(costs.size())))]; };
  state.counters["median_us"] = at(0.5);
  state.counters["p99_us"] = at(0.99);
  state.counters["max_us"] = costs.back();
}
// Second argument: 0 = simulation only (what a headless run costs), 1 = with the offscreen software picture.
BENCHMARK(BM_PlayedFrame)->Args({1800, 0})->Args({1800, 1})->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
