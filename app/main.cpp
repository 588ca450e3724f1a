// The game program: command line, window or headless run, the frame loop, the report.
#include <SDL.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/options.h"
#include "app/sdl_pointer.h"
#include "content/scenes/demo.h"
#include "content/scenes/report.h"
#include "content/scenes/scenes.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/picking.h"
#include "engine/render/renderer.h"
#include "engine/services/services.h"
#include "engine/storage/sqlite_store.h"
#include "game/core/game_trace.h"
#include "tools/autoplay/auto_player.h"

namespace {

// Replays a recorded script and/or records what the live source gives.
class ScriptedPointer final : public eng::PointerSource {
 public:
  eng::PointerScript script;
  eng::PointerSource* live = nullptr;  // the window's pointer, if any
  eng::PointerScript* record = nullptr;
  bool replay = false;
  eng::PointerSample sample(long long frame) override {
    eng::PointerSample s = replay ? script.sampleAt(frame) : live ? live->sample(frame) : eng::PointerSample{};
    if (record) record->record(frame, s);
    return s;
  }
};

// Headless runs see a fixed calendar that moves with the game's real time, so reports repeat bit for bit.
class RunCalendar final : public eng::Calendar {
 public:
  RunCalendar(const eng::Engine& e, eng::DateTime start) : e_(e), start_(start) {}
  eng::DateTime now() const override {
    return start_.addSeconds(static_cast<std::int64_t>(e_.time().realtimeSinceStartup));
  }
 private:
  const eng::Engine& e_;
  eng::DateTime start_;
};

nlohmann::json storeJson(eng::KeyValueStore& s) {
  nlohmann::json out = nlohmann::json::object();
  for (auto& entry : s.entries())
    std::visit([&](const auto& v) { out[entry.key] = v; }, entry.value);
  return out;
}

bool hasDisplay() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  // With no real display SDL falls back to its invisible "offscreen" driver; only count it when asked for.
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool invisible = driver && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy");
  const bool ok = SDL_GetNumVideoDisplays() > 0 && (!invisible || SDL_getenv("SDL_VIDEODRIVER") != nullptr);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto parsed = app::parseOptions(args, error);
  if (!parsed) {
    std::fprintf(stderr, "ropeswing: %s\n", error.c_str());
    return 2;
  }
  const app::Options opt = *parsed;
  if (opt.help) {
    std::fputs(app::helpText().c_str(), stdout);
    return 0;
  }
  eng::log::setForced(opt.log);
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");

  if (!opt.headless && !hasDisplay()) {
    std::fprintf(stderr,
                 "ropeswing: no display found. Without one, run headless: --headless --frames N [--seed S] "
                 "[--save-dir DIR] [--input FILE] [--record FILE] [--screenshot F:PATH] [--report] (see --help)\n");
    return 1;
  }

  eng::Engine e;
  e.random().reseed(opt.seed);
  e.setScreenSize(opt.width, opt.height);
  if (opt.headless) {
    e.setClock(std::make_unique<eng::FixedClock>());
    e.setCalendar(std::make_unique<RunCalendar>(e, eng::DateTime{2026, 6, 1, 12, 0, 0}));
  } else {
    e.setClock(std::make_unique<eng::RealClock>());
  }
  e.setStore(eng::SqliteStore::open(eng::defaultSavePath(opt.saveDir)));

  // Modules, in frame-phase order within each phase.
  e.addModule(std::make_unique<eng::PhysicsWorld>());
  e.addModule(std::make_unique<eng::PickModule>());
  std::unique_ptr<eng::Renderer> renderer;
  if (opt.headless) {
    renderer = eng::Renderer::offscreen(opt.width, opt.height);
  } else {
    eng::WindowOptions w;
    w.title = "Princess Swing";
    w.logicalWidth = opt.width;
    w.logicalHeight = opt.height;
    renderer = eng::Renderer::window(w, &error);
    if (!renderer) {
      std::fprintf(stderr, "ropeswing: cannot open a window (%s); try --headless --frames N\n", error.c_str());
      return 1;
    }
  }
  eng::Renderer* render = e.addModule(std::move(renderer));
  auto* audio = e.addModule(std::make_unique<eng::Audio>(e, opt.headless ? eng::Audio::Output::Null
                                                                            : eng::Audio::Output::Hardware));
  (void)audio;
  auto services = eng::installServices(e, opt.platform, opt.saveDir);

  ScriptedPointer pointer;
  eng::PointerScript recording;
  std::unique_ptr<app::SdlPointer> sdlPointer;
  if (!opt.inputFile.empty()) {
    if (!pointer.script.load(opt.inputFile, error)) {
      std::fprintf(stderr, "ropeswing: --input: %s\n", error.c_str());
      return 2;
    }
    pointer.replay = true;
  }
  if (!opt.headless) {
    sdlPointer = std::make_unique<app::SdlPointer>(opt.width, opt.height);
    pointer.live = sdlPointer.get();
  }
  // The bot takes the finger unless a replay was asked for; --record still writes what it does.
  std::unique_ptr<autoplay::AutoPlayer> bot;
  if (opt.autoplay && opt.inputFile.empty()) {
    bot = std::make_unique<autoplay::AutoPlayer>(e);
    pointer.live = bot.get();
  }
  if (!opt.recordFile.empty()) pointer.record = &recording;
  e.setPointerSource(&pointer);

  game::GameTrace trace(e);
  if (!trace.install(opt.traceFile, error)) {
    std::fprintf(stderr, "ropeswing: --trace: %s\n", error.c_str());
    return 2;
  }

  content::registerAll(e);
  content::registerDemoScene(e);
  e.loadScene(opt.demo ? content::kDemoScene : content::kBootScene);

  size_t nextShot = 0;
  std::vector<app::Screenshot> shots = opt.screenshots;
  std::sort(shots.begin(), shots.end(), [](auto& a, auto& b) { return a.frame < b.frame; });
  auto afterFrame = [&] {
    while (nextShot < shots.size() && shots[nextShot].frame <= e.time().frameCount) {
      if (shots[nextShot].frame == e.time().frameCount && !render->captureToPng(shots[nextShot].path))
        eng::log::warn("could not write the screenshot " + shots[nextShot].path);
      ++nextShot;
    }
  };

  if (opt.headless) {
    // Nobody sees a headless picture except in screenshots, and drawing in software is most of a frame's cost:
    // draw only in the frames leading up to a screenshot (enough for trails and particles to build up).
    constexpr long long kFramesBeforeShot = 90;
    for (long long f = 0; f < opt.frames; ++f) {
      const long long coming = e.time().frameCount + 1;
      render->setAutoRender(nextShot < shots.size() && shots[nextShot].frame - coming <= kFramesBeforeShot);
      e.frame();
      afterFrame();
    }
  } else {
    // Fixed 1/60 s steps driven by the real clock; catch-up is capped so a stall never snowballs.
    const Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    double acc = 0;
    bool running = true;
    while (running) {
      SDL_Event ev;
      while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
          case SDL_QUIT:
            e.appQuit();
            running = false;
            break;
          case SDL_APP_WILLENTERBACKGROUND:
            // A phone may give no time after this: the save happens inside the event.
            sdlPointer->cancel();
            e.appPause(true);
            break;
          case SDL_APP_DIDENTERFOREGROUND:
            e.appPause(false);
            break;
          case SDL_APP_TERMINATING:
            e.appQuit();
            running = false;
            break;
          case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
              sdlPointer->cancel();
              e.appPause(true);
            } else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
              e.appPause(false);
            }
            break;
          default:
            sdlPointer->handle(ev);
        }
      }
      const Uint64 now = SDL_GetPerformanceCounter();
      acc += double(now - last) / double(freq);
      last = now;
      if (acc > 4 * eng::kFrameStep) acc = 4 * eng::kFrameStep;
      int steps = 0;
      while (acc >= eng::kFrameStep && running) {
        acc -= eng::kFrameStep;
        e.frame();
        afterFrame();
        ++steps;
        if (opt.frames > 0 && e.time().frameCount >= opt.frames) running = false;
      }
      if (steps == 0) SDL_Delay(1);
    }
  }

  for (; nextShot < shots.size(); ++nextShot)
    std::fprintf(stderr, "ropeswing: no screenshot for frame %lld: the run ended at frame %lld\n",
                 static_cast<long long>(shots[nextShot].frame), static_cast<long long>(e.time().frameCount));
  if (!opt.recordFile.empty() && !recording.save(opt.recordFile)) {
    std::fprintf(stderr, "ropeswing: cannot write --record file %s\n", opt.recordFile.c_str());
  }
  if (opt.report) {
    nlohmann::json rep;
    rep["frames"] = e.time().frameCount;
    rep["seed"] = opt.seed;
    nlohmann::json game = nlohmann::json::object();
    trace.report(game);
    content::fillReport(e, game);
    rep["game"] = game;
    rep["store"] = storeJson(e.store());
    std::cout << rep.dump(2) << std::endl;
  }
  return 0;
}
