// Offscreen frame cost at the game's 540x960: sprites, a scrolling full-screen background, a game-like mix.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"

namespace {

using namespace eng;

// Art like the game's: a 128 px disc with a soft edge, and an opaque sky strip.
struct Art {
  Art() {
    std::string pattern = (std::filesystem::temp_directory_path() / "rs_render_bench_XXXXXX").string();
    // mkdtemp fills in the X characters inside the buffer itself, so dir takes the pattern only
    // after the call.
    if (mkdtemp(pattern.data())) dir = pattern;
    std::filesystem::create_directories(dir + "/b");
    write("b/disc", 128, 128, [](int x, int y) -> Uint32 {
      const float dx = float(x) - 63.5f, dy = float(y) - 63.5f, r = std::sqrt(dx * dx + dy * dy) / 62.f;
      // Solid up to r = 0.9, then a linear fade to nothing at r = 1: r = 0.95 gives an alpha of
      // about 127. The faded ring makes the renderer handle partly transparent pixels too.
      const Uint32 a = r >= 1 ? 0 : (r > 0.9f ? Uint32((1 - r) * 10 * 255) : 255);
      // Blue falls from 200 at the centre to 100 at the rim. In the corners r reaches about 1.45,
      // which leaves about 56, so the value never goes negative before the cast.
      return (a << 24) | (0x40u << 16) | (0xa0u << 8) | Uint32(200 - int(r * 100));
    });
    write("b/sky", 256, 512,
          [](int x, int y) -> Uint32 { return 0xff000000u | (Uint32(y / 4) << 16) | (Uint32(x / 8) << 8) | 0x40u; });
  }
  ~Art() {
    // The error_code overload reports a failed removal without throwing, which a destructor must
    // not do.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  template <class F>
  void write(const std::string& name, int w, int h, F fn) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    // Rows are stepped by pitch, not by w, because SDL may pad the end of a row; pitch is in
    // bytes, hence the division by 4.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] = fn(x, y);
    IMG_SavePNG(s, (dir + "/" + name + ".png").c_str());
    SDL_FreeSurface(s);
  }
  std::string dir;
};

// Each benchmark declares its Art before its Scene, so the image folder is removed only after the
// engine is gone.
struct Scene {
  explicit Scene(const Art& art) {
    engine.resources().setRoot(art.dir);
    renderer = engine.addModule(Renderer::offscreen(540, 960));
    GameObject* c = engine.createObject("Main Camera");
    c->setTag("MainCamera");
    c->setPosition({0, 0, -10});
    c->addComponent<Camera>()->clearColor = true;
  }
  // The steps 37 and 53 share no factor with 100 and 97, so a position repeats only after 9700
  // sprites. Sprite 1 lands at about (-1.82, 1.11) with depth 1.
  void sprites(int n, bool rotated) {
    for (int i = 0; i < n; ++i) {
      GameObject* o = engine.createObject("s");
      // Spread over the visible 14 x 24.9 units, deterministic.
      o->setPosition(
          {-7.f + 14.f * float((i * 37) % 100) / 100.f, -12.f + 24.f * float((i * 53) % 97) / 97.f, float(i % 7)});
      if (rotated) o->setLocalEuler({0, 0, float(i * 17 % 360)});
      o->addComponent<SpriteRenderer>("b/disc", Vec2{1.2f, 1.2f});
    }
  }
  void sky() {
    auto* m = engine.createObject("sky")->addComponent<MeshRenderer>(
        Material{Color::white(), "b/sky", {0.3f, 0.1f}, {1.5f, 1}}, Vec2{14, 25});
    m->gameObject().setPosition({0, 0, 100});
    sky_ = m;
  }
  void frame() {
    // The offset moves before each frame, so the sky cannot be drawn as an unchanged picture.
    if (sky_) sky_->material.mainTextureOffset.x += 0.002f;
    engine.frame();
  }
  Engine engine;
  Renderer* renderer = nullptr;
  // Stays null unless sky() was called; frame() tests it.
  MeshRenderer* sky_ = nullptr;
};

// Shows the renderer's time for the last frame only, not an average; the benchmark's own time
// covers the whole engine frame.
void report(benchmark::State& st, Scene& s) {
  st.counters["render_ms"] = benchmark::Counter(s.renderer->lastFrame().milliseconds);
}

void BM_Sprites300(benchmark::State& st) {
  Art art;
  Scene s(art);
  s.sprites(300, st.range(0) != 0);
  // One frame runs untimed, so first-use work stays out of the measurement.
  s.frame();
  for (auto _ : st) s.frame();
  report(st, s);
}
BENCHMARK(BM_Sprites300)->Arg(0)->Arg(1)->ArgName("rotated")->Unit(benchmark::kMillisecond);

void BM_ScrollingBackground(benchmark::State& st) {
  Art art;
  Scene s(art);
  s.sky();
  s.frame();
  for (auto _ : st) s.frame();
  report(st, s);
}
BENCHMARK(BM_ScrollingBackground)->Unit(benchmark::kMillisecond);

// Roughly a play frame: sky, 300 sprites, a rope, one particle effect.
void BM_GameLikeFrame(benchmark::State& st) {
  Art art;
  Scene s(art);
  s.sky();
  s.sprites(300, false);
  auto* rope = s.engine.createObject("rope")->addComponent<LineRenderer>();
  rope->startWidth = rope->endWidth = 0.2f;
  rope->setPositions({{0, 6, 0}, {1, 2, 0}});
  auto* fx = s.engine.createObject("fx")->addComponent<ParticleSystem>();
  fx->loop = true;
  fx->emissionRate = 120;
  fx->startSize = {0.1f, 0.3f};
  s.frame();
  for (auto _ : st) s.frame();
  report(st, s);
}
BENCHMARK(BM_GameLikeFrame)->Unit(benchmark::kMillisecond);

}  // namespace
