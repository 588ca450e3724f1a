// The worst frames of whole runs, sorted by what happened in them: the scene builds, the first frames after a
// load, stage and area changes, the continue offer, the result screen and the stage map opening, and plain play.
//
// Two runs, each recorded once and then replayed by the game alone:
//  - Arg(0) "bot": the bot plays 3,600 frames from the title (the run BM_ReplayedRun measures);
//  - Arg(1) "tour": from a save that has reached stage 12, the title opens the map, a warp stage (6) starts a
//    run, the run is left alone until the meteors end it, the continue offer is declined, the result screen's
//    PLAY AGAIN reloads the scene, and the bot plays the next run for 3,600 frames.
// Every replay runs in a fresh child process, so what a process builds once (tables, templates, caches) is
// measured the way a player meets it: at the first scene build. A frame's cost is the least over the replays,
// which keeps the machine's own interruptions out of the figures without hiding any cost of the game.
//
// The worst frame of each kind, by wall clock and by the thread's processor time (which leaves out the time other
// processes held the core: this machine is shared), is printed on stderr, then every scene build and menu opening
// and any frame over 1 ms; the counters repeat the wall-clock figures.
//
// BM_CallgrindLoadFrames replays the tour under callgrind with one dump per frame of every kind but plain play
// (the recording runs in a child process, hence %p):
//   valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file=/tmp/cg_load.%p
//     build/rel/bench/bench_frame --benchmark_filter=CallgrindLoad
// It prints each of those frames' heap allocations on stderr; with RS_ALLOC_SITES=N it lists the N busiest call
// stacks of frame RS_ALLOC_FRAME (default 2, the first scene build).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/support/alloc_counter.h"
#include "bench/support/bench_game.h"
#include "bench/support/pointer_tape.h"
#include "engine/core/camera.h"
#include "engine/physics/picking.h"
#include "engine/storage/kv_store.h"
#include "game/menu/map_controller.h"
#include "game/runend/result_controller.h"
#include "game/stage/stage_object_manager.h"
#include "tools/autoplay/auto_player.h"

namespace {

constexpr int kBotFrames = 3600;
constexpr int kTourFrameCap = 12000;
constexpr int kReplays = 15;

enum Kind : int {
  kBoot,          // the process's first frame: the boot scene
  kSceneBuild,    // a scene is built (process start, warp start, PLAY AGAIN)
  kSceneStart,    // the next three frames of a scene (its start-up events)
  kStageChange,   // a new stage's number is drawn
  kAreaChange,    // the generator moves on to the next area
  kOfferOpens,    // the continue offer shows
  kResultOpens,   // the result screen is built
  kMapOpens,      // the stage map is built
  kPlay,          // anything else
  kKinds
};
constexpr std::array<const char*, kKinds> kKindNames = {"boot",         "scene_build",  "scene_start",
                                                         "stage_change", "area_change",  "offer_opens",
                                                         "result_opens", "map_opens",    "other"};

// Watches the game between frames and names what the last frame did.
class FrameKinds {
 public:
  Kind after(eng::Engine& e) {
    auto* stage = e.findObjectOfType<game::StageObjectManager>();
    const int drawn = stage ? stage->mDrawStageId : -1;
    const int area = stage ? stage->mStageListNum : -1;
    const bool result = e.findObjectOfType<game::ResultController>() != nullptr;
    const bool map = e.findObjectOfType<game::MapController>() != nullptr;
    const eng::GameObject* next = e.find("Next_button");
    const bool offer = next && next->activeInHierarchy();
    Kind k = kPlay;
    if (e.time().frameCount == 1) k = kBoot;
    else if (e.sceneFrame() == 1) k = kSceneBuild;
    else if (e.sceneFrame() <= 4) k = kSceneStart;
    else if (result && !result_) k = kResultOpens;
    else if (map && !map_) k = kMapOpens;
    else if (offer && !offer_) k = kOfferOpens;
    else if (drawn != drawn_) k = kStageChange;
    else if (area != area_) k = kAreaChange;
    drawn_ = drawn;
    area_ = area;
    result_ = result;
    map_ = map;
    offer_ = offer;
    return k;
  }

 private:
  int drawn_ = -1, area_ = -1;
  bool result_ = false, map_ = false, offer_ = false;
};

// The screen point of an enabled pick collider on the active object of that name.
std::optional<eng::Vec2> target(eng::Engine& e, const char* name) {
  const eng::Camera* cam = eng::Camera::main(e);
  eng::GameObject* o = e.find(name);
  if (!cam || !o) return std::nullopt;
  auto* c = o->getComponent<eng::Collider3D>();
  if (!c || !c->enabled()) return std::nullopt;
  return cam->worldToScreen(o->position());
}

// Plays the tour: taps buttons by name once they take taps, then hands the pointer to the bot.
class Tour final : public eng::PointerSource {
 public:
  explicit Tour(eng::Engine& e) : e_(e), bot_(e) {}
  bool done() const { return step_ == Step::Done; }

  eng::PointerSample sample(long long frame) override {
    if (e_.sceneFrame() == 1) loadedAt_ = frame;
    if (frame <= holdUntil_) return {true, at_};
    switch (step_) {
      case Step::OpenMap:
        if (frame >= 100 && tap("Map_Button", frame)) step_ = Step::PickWarp;
        break;
      case Step::PickWarp:
        if (frame >= since_ + 60 && tap("Planet_06", frame)) step_ = Step::Start;
        break;
      case Step::Start:
        if (loadedAt_ > since_ && frame >= loadedAt_ + 100) {
          hold({270, 480}, frame, 30);
          step_ = Step::Idle;
        }
        break;
      case Step::Idle:  // the meteors end the run; the offer is declined
        if (seen(target(e_, "Next_button"), frame) && frame >= since_ + 40 && tap("Next_button", frame))
          step_ = Step::Result;
        break;
      case Step::Result:
        if (seen(target(e_, "Result_Start_Button"), frame) && frame >= since_ + 40 &&
            tap("Result_Start_Button", frame))
          step_ = Step::Reload;
        break;
      case Step::Reload:  // PLAY AGAIN goes through the map when the run reached new stages
        if (loadedAt_ > since_) {
          step_ = Step::Bot;
        } else if (seen(target(e_, "Planet_06"), frame) && frame >= since_ + 60) {
          tap("Planet_06", frame);
        }
        break;
      case Step::Bot:
        if (frame >= loadedAt_ + 100) {
          botUntil_ = frame + kBotFrames;
          step_ = Step::Playing;
        }
        break;
      case Step::Playing:
        if (frame < botUntil_) return bot_.sample(frame);
        step_ = Step::Done;
        break;
      case Step::Done:
        break;
    }
    return {false, at_};
  }

 private:
  enum class Step { OpenMap, PickWarp, Start, Idle, Result, Reload, Bot, Playing, Done };
  bool tap(const char* name, long long frame) {
    auto p = target(e_, name);
    if (!p) return false;
    hold(*p, frame, 3);
    since_ = frame;
    return true;
  }
  void hold(eng::Vec2 p, long long frame, int frames) {
    at_ = p;
    holdUntil_ = frame + frames - 1;
  }
  // True once the target is there; since_ is the frame it was first seen.
  bool seen(const std::optional<eng::Vec2>& p, long long frame) {
    if (!p) {
      seenAt_ = -1;
      return false;
    }
    if (seenAt_ < 0) seenAt_ = since_ = frame;
    return true;
  }

  eng::Engine& e_;
  autoplay::AutoPlayer bot_;
  Step step_ = Step::OpenMap;
  long long holdUntil_ = 0, since_ = 0, seenAt_ = -1, botUntil_ = 0, loadedAt_ = 0;
  eng::Vec2 at_{};
};

struct Game : bench::BenchGame {
  Game(eng::PointerSource* pointer, bool tour)
      : BenchGame(pointer, false, eng::Audio::Output::Silent, true) {
    if (tour) {
      e.store().setInt("ClearStageId", 12);
      e.store().setInt("MapViewStageId", 12);
    }
  }
};

std::vector<eng::PointerSample> record(bool tour) {
  bench::Recorder rec;
  Game g(&rec, tour);
  if (tour) {
    Tour t(g.e);
    rec.live = &t;
    for (int f = 0; f < kTourFrameCap && !t.done(); ++f) g.e.frame();
    if (!t.done()) return {};  // a button it waits for never came: the tour lost its way
  } else {
    autoplay::AutoPlayer bot(g.e);
    rec.live = &bot;
    for (int f = 0; f < kBotFrames; ++f) g.e.frame();
  }
  return rec.samples;
}

struct Frame {
  float us;     // wall clock
  float cpuUs;  // this thread's processor time: what the frame cost without the time others took the core
  int kind;
  int faults;   // page faults (fresh memory the kernel hands out costs about a microsecond a page)
};

double threadCpuUs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

long threadFaults() {
  rusage u{};
  getrusage(RUSAGE_THREAD, &u);
  return u.ru_minflt + u.ru_majflt;
}

// Runs fn in a child process and reads back the values it wrote; empty if the child failed.
template <class T, class Fn>
std::vector<T> inChild(Fn fn) {
  int pipeFd[2];
  if (pipe(pipeFd) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipeFd[0]);
    const std::vector<T> out = fn();
    const char* p = reinterpret_cast<const char*>(out.data());
    size_t left = out.size() * sizeof(T);
    while (left > 0) {
      const ssize_t n = write(pipeFd[1], p, left);
      if (n <= 0) _exit(1);
      p += n;
      left -= size_t(n);
    }
    _exit(0);
  }
  close(pipeFd[1]);
  std::vector<char> bytes;
  char buf[65536];
  for (ssize_t n; (n = read(pipeFd[0], buf, sizeof buf)) > 0;) bytes.insert(bytes.end(), buf, buf + n);
  close(pipeFd[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || bytes.size() % sizeof(T) != 0) return {};
  std::vector<T> out(bytes.size() / sizeof(T));
  std::copy(bytes.begin(), bytes.end(), reinterpret_cast<char*>(out.data()));
  return out;
}

std::vector<Frame> replay(const std::vector<eng::PointerSample>& samples, bool tour) {
  bench::Replay r;
  r.samples = samples;
  Game g(&r, tour);
  FrameKinds kinds;
  std::vector<Frame> out;
  out.reserve(samples.size());
  for (size_t f = 0; f < samples.size(); ++f) {
    const long f0 = threadFaults();
    const double c0 = threadCpuUs();
    const auto t0 = std::chrono::steady_clock::now();
    g.e.frame();
    const auto t1 = std::chrono::steady_clock::now();
    const double c1 = threadCpuUs();
    const long f1 = threadFaults();
    out.push_back({std::chrono::duration<float, std::micro>(t1 - t0).count(), float(c1 - c0), kinds.after(g.e),
                   int(f1 - f0)});
  }
  return out;
}

void BM_WorstFrames(benchmark::State& state) {
  const bool tour = state.range(0) != 0;
  std::vector<Frame> best;
  for (auto _ : state) {
    const auto samples = inChild<eng::PointerSample>([&] { return record(tour); });
    if (samples.empty()) {
      state.SkipWithError("the recording failed");
      return;
    }
    best.clear();
    for (int i = 0; i < kReplays; ++i) {
      const auto frames = inChild<Frame>([&] { return replay(samples, tour); });
      if (frames.size() != samples.size()) {
        state.SkipWithError("a replay failed");
        return;
      }
      if (best.empty()) best = frames;
      for (size_t f = 0; f < frames.size(); ++f) {
        if (frames[f].kind != best[f].kind) {
          state.SkipWithError("the replays went different ways");
          return;
        }
        best[f].us = std::min(best[f].us, frames[f].us);
        best[f].cpuUs = std::min(best[f].cpuUs, frames[f].cpuUs);
        best[f].faults = std::min(best[f].faults, frames[f].faults);
      }
    }
  }
  std::array<size_t, kKinds> worst{}, worstCpu{};
  std::array<int, kKinds> count{};
  size_t worstFrame = 0;
  for (size_t f = 0; f < best.size(); ++f) {
    const size_t k = size_t(best[f].kind);
    if (count[k]++ == 0) worst[k] = worstCpu[k] = f;
    if (best[f].us > best[worst[k]].us) worst[k] = f;
    if (best[f].cpuUs > best[worstCpu[k]].cpuUs) worstCpu[k] = f;
    if (best[f].us > best[worstFrame].us) worstFrame = f;
  }
  // The tour must have met every kind it was made for.
  if (tour && (count[kSceneBuild] < 3 || count[kMapOpens] == 0 || count[kOfferOpens] == 0 || count[kResultOpens] == 0))
    state.SkipWithError("the tour missed a scene build, the map, the offer or the result");
  std::fprintf(stderr, "%s run, %zu frames; worst of each kind (frame number), least of %d replays:\n",
               tour ? "tour" : "bot", best.size(), kReplays);
  std::fprintf(stderr, "  %-13s %6s %16s %16s %7s\n", "kind", "frames", "wall us", "thread cpu us", "faults");
  for (size_t k = 0; k < kKinds; ++k) {
    if (count[k] == 0) continue;
    std::fprintf(stderr, "  %-13s %6d %8.0f (%5zu) %8.0f (%5zu) %7d\n", kKindNames[k], count[k],
                 double(best[worst[k]].us), worst[k] + 1, double(best[worstCpu[k]].cpuUs), worstCpu[k] + 1,
                 best[worst[k]].faults);
  }
  // Every frame of the rare kinds, since the worst of a kind hides how its others did.
  std::fprintf(stderr, "  every build and opening:");
  for (size_t f = 0; f < best.size(); ++f) {
    const int k = best[f].kind;
    if (k == kSceneBuild || k == kMapOpens || k == kResultOpens || k == kOfferOpens)
      std::fprintf(stderr, " %zu %.0f", f + 1, double(best[f].us));
  }
  std::fprintf(stderr, " (frame us)\n");
  for (size_t f = 0; f < best.size(); ++f)
    if (best[f].us > 1000.f)
      std::fprintf(stderr, "  over 1 ms: frame %zu (%s) %.0f us\n", f + 1, kKindNames[size_t(best[f].kind)],
                   double(best[f].us));
  state.counters["frames"] = double(best.size());
  state.counters["worst_us"] = best.empty() ? 0 : best[worstFrame].us;
  state.counters["worst_frame"] = double(worstFrame + 1);
  state.counters["worst_cpu_us"] = best.empty() ? 0 : best[worstFrame].cpuUs;
  for (size_t k = 0; k < kKinds; ++k)
    if (count[k] > 0) state.counters[std::string(kKindNames[k]) + "_us"] = best[worst[k]].us;
}
// Argument: 0 = the bot's run from the title, 1 = the tour through the map, a game over, the result and PLAY AGAIN.
BENCHMARK(BM_WorstFrames)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CallgrindLoadFrames(benchmark::State& state) {
  for (auto _ : state) {
    // Recorded in a child, so this process meets its first scene build cold, as the game does.
    const auto samples = inChild<eng::PointerSample>([] { return record(true); });
    bench::Replay r;
    r.samples = samples;
    Game g(&r, true);
    FrameKinds kinds;
    const char* sitesEnv = std::getenv("RS_ALLOC_SITES");
    const char* frameEnv = std::getenv("RS_ALLOC_FRAME");
    const int sites = sitesEnv ? std::atoi(sitesEnv) : 0;
    const size_t sampled = frameEnv ? size_t(std::max(1, std::atoi(frameEnv))) : 2;
    for (size_t f = 0; f < samples.size(); ++f) {
      if (sites > 0) bench::setSiteSampling(f + 1 == sampled);
      const std::uint64_t a0 = bench::allocationCount();
      CALLGRIND_ZERO_STATS;
      CALLGRIND_TOGGLE_COLLECT;
      g.e.frame();
      CALLGRIND_TOGGLE_COLLECT;
      const std::uint64_t allocs = bench::allocationCount() - a0;
      const Kind k = kinds.after(g.e);
      if (k == kPlay) continue;
      const std::string label = "frame " + std::to_string(f + 1) + " " + kKindNames[size_t(k)];
      CALLGRIND_DUMP_STATS_AT(label.c_str());
      std::fprintf(stderr, "%s: %llu allocations\n", label.c_str(), static_cast<unsigned long long>(allocs));
    }
    CALLGRIND_ZERO_STATS;
    if (sites > 0) {
      bench::setSiteSampling(false);
      bench::printAllocationSites(stderr, sites);
    }
  }
}
BENCHMARK(BM_CallgrindLoadFrames)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
