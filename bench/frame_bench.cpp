// The frame budget of the whole game, on a run the bot recorded and the game then replays alone:
//  - heap allocations per frame in steady play (frames 1,000-3,000), counted by replacing operator new;
//  - the cost of every frame from the scene load on (median, 99th percentile, worst and where it was);
//  - the drawn frame with the offscreen renderer at 540x960, and the peak resident memory while drawing;
//  - with RS_ALLOC_SITES=N in the environment, the N busiest call stacks of those allocations (game alone), e.g.
//      RS_ALLOC_SITES=10 build/test/bench/bench_frame --benchmark_filter=ReplayedRun/0
//    (a RelWithDebInfo build names file and line; Release names the functions it can);
//  - BM_CallgrindSteadyFrames/0: frames 1,000-3,000 bracketed for callgrind (instructions per frame), e.g.
//      valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file=/tmp/cg.out
//        build/rel/bench/bench_frame --benchmark_filter=CallgrindSteadyFrames/0
//    then divide the total instructions (callgrind_annotate /tmp/cg.out | head) by 2,000.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/support/alloc_counter.h"
#include "bench/support/bench_game.h"
#include "bench/support/pointer_tape.h"
#include "content/scenes/scenes.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/picking.h"
#include "engine/render/renderer.h"
#include "engine/services/services.h"
#include "engine/storage/kv_store.h"
#include "tools/autoplay/auto_player.h"

namespace {

constexpr int kRunFrames = 3600;
constexpr int kSteadyFrom = 1000, kSteadyTo = 3000;

using bench::Recorder;
using bench::Replay;

struct Game : bench::BenchGame {
  Game(eng::PointerSource* pointer, bool draw) : BenchGame(pointer, draw, eng::Audio::Output::Silent, true) {}
};

// The bot's run, recorded once per process.
const std::vector<eng::PointerSample>& recordedRun() {
  static const std::vector<eng::PointerSample> run = [] {
    Recorder rec;
    Game g(&rec, false);
    autoplay::AutoPlayer bot(g.e);
    rec.live = &bot;
    for (int f = 0; f < kRunFrames; ++f) g.e.frame();
    return rec.samples;
  }();
  return run;
}

double quantile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(q * double(v.size())))];
}

void BM_ReplayedRun(benchmark::State& state) {
  const bool draw = state.range(0) != 0;
  Replay replay;
  replay.samples = recordedRun();
  std::vector<double> costs, steadyCosts;
  std::uint64_t steadyAllocs = 0, maxAllocs = 0, framesWithAllocs = 0;
  double worst = 0;
  int worstFrame = 0;
  long peakKb = 0;
  const char* sitesEnv = std::getenv("RS_ALLOC_SITES");
  const int sites = sitesEnv && !draw ? std::atoi(sitesEnv) : 0;
  costs.reserve(kRunFrames);
  steadyCosts.reserve(kSteadyTo - kSteadyFrom + 1);
  for (auto _ : state) {
    costs.clear();
    steadyCosts.clear();
    steadyAllocs = maxAllocs = framesWithAllocs = 0;
    state.PauseTiming();
    auto g = std::make_unique<Game>(&replay, draw);
    state.ResumeTiming();
    for (int f = 1; f <= kRunFrames; ++f) {
      if (sites > 0 && (f == kSteadyFrom || f == kSteadyTo + 1)) bench::setSiteSampling(f == kSteadyFrom);
      const std::uint64_t a0 = bench::allocationCount();
      const auto t0 = std::chrono::steady_clock::now();
      g->e.frame();
      const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
      const std::uint64_t allocs = bench::allocationCount() - a0;
      costs.push_back(us);
      if (us > worst) {
        worst = us;
        worstFrame = f;
      }
      if (f >= kSteadyFrom && f <= kSteadyTo) {
        steadyCosts.push_back(us);
        steadyAllocs += allocs;
        maxAllocs = std::max(maxAllocs, allocs);
        framesWithAllocs += allocs > 0;
      }
    }
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    peakKb = ru.ru_maxrss;
    state.PauseTiming();
    g.reset();
    state.ResumeTiming();
  }
  if (sites > 0) bench::printAllocationSites(stderr, sites);
  state.counters["median_us"] = quantile(costs, 0.5);
  state.counters["p99_us"] = quantile(costs, 0.99);
  state.counters["worst_us"] = worst;
  state.counters["worst_frame"] = worstFrame;
  state.counters["steady_median_us"] = quantile(steadyCosts, 0.5);
  state.counters["steady_allocs"] = double(steadyAllocs);
  state.counters["steady_allocs_per_frame"] = double(steadyAllocs) / double(kSteadyTo - kSteadyFrom + 1);
  state.counters["steady_max_allocs"] = double(maxAllocs);
  state.counters["steady_frames_allocating"] = double(framesWithAllocs);
  state.counters["peak_rss_mb"] = double(peakKb) / 1024.0;
}
// Argument: 0 = the game alone (what a headless run costs), 1 = with the offscreen picture drawn every frame.
BENCHMARK(BM_ReplayedRun)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// Argument: 0 = the game alone over frames 1,000-3,000; 1 = drawn offscreen, frames 1,000-1,199 only (a drawn
// frame costs a hundred times more under callgrind).
void BM_CallgrindSteadyFrames(benchmark::State& state) {
  const bool draw = state.range(0) != 0;
  const int to = draw ? kSteadyFrom + 199 : kSteadyTo;
  Replay replay;
  replay.samples = recordedRun();
  for (auto _ : state) {
    Game g(&replay, false);
    for (int f = 1; f < kSteadyFrom; ++f) {
      // Drawing starts a little early so the steady layers' baked copies are made before collection starts.
      g.renderer->setAutoRender(draw && f >= kSteadyFrom - 10);
      g.e.frame();
    }
    // Collection is off from the start (--collect-atstart=no) and on for these frames only.
    CALLGRIND_ZERO_STATS;
    CALLGRIND_TOGGLE_COLLECT;
    for (int f = kSteadyFrom; f <= to; ++f) g.e.frame();
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT("steady frames");
  }
}
BENCHMARK(BM_CallgrindSteadyFrames)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
