// The game scene as the benchmarks run it: fixed clock and calendar, a memory store past the guided first run,
// the offscreen picture (drawn only when asked) and the given audio output.
#pragma once

#include <filesystem>
#include <memory>

#include "content/scenes/scenes.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/picking.h"
#include "engine/render/renderer.h"
#include "engine/services/services.h"
#include "engine/storage/kv_store.h"

namespace bench {

struct BenchGame {
  eng::Engine e;
  std::unique_ptr<eng::Services> services;
  eng::Renderer* renderer = nullptr;
  BenchGame(eng::PointerSource* pointer, bool draw, eng::Audio::Output output, bool reseed) {
    eng::log::setEnabled(false);
    if (reseed) e.random().reseed(1);
    e.setClock(std::make_unique<eng::FixedClock>());
    e.setCalendar(std::make_unique<eng::FixedCalendar>(eng::DateTime{2026, 6, 1, 12, 0, 0}));
    e.setStore(std::make_unique<eng::MemoryStore>());
    e.store().setInt("Tutorial", 0);  // an ordinary run, as measured before the guided first run existed
    e.addModule(std::make_unique<eng::PhysicsWorld>());
    e.addModule(std::make_unique<eng::PickModule>());
    renderer = e.addModule(eng::Renderer::offscreen(540, 960));
    renderer->setAutoRender(draw);
    e.addModule(std::make_unique<eng::Audio>(e, output));
    services = eng::installServices(e, "other", std::filesystem::temp_directory_path().string());
    e.setPointerSource(pointer);
    content::registerAll(e);
    content::loadAhead(e);
    e.loadScene(content::kBootScene);
  }
};

}  // namespace bench
