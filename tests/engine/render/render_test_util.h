#pragma once
// A small offscreen scene for pixel checks: 540x960, a camera showing 100 pixels per world unit centred on the
// origin, and test textures written as PNG files into a temporary resource folder.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"

namespace eng::test {

inline constexpr Rgba8 kRed{255, 0, 0, 255};
inline constexpr Rgba8 kGreen{0, 255, 0, 255};
inline constexpr Rgba8 kBlue{0, 0, 255, 255};
inline constexpr Rgba8 kWhite{255, 255, 255, 255};
inline constexpr Rgba8 kGrey{40, 40, 40, 255};  // the camera background

inline std::ostream& operator<<(std::ostream& os, Rgba8 c) {
  return os << "rgba(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}

// Colours match when every channel is within tol (filtering and 8-bit blending round a little).
inline ::testing::AssertionResult near(Rgba8 got, Rgba8 want, int tol = 3) {
  auto d = [](int a, int b) { return std::abs(a - b); };
  if (d(got.r, want.r) <= tol && d(got.g, want.g) <= tol && d(got.b, want.b) <= tol)
    return ::testing::AssertionSuccess();
  std::ostringstream os;
  os << "got " << got << ", want " << want;
  return ::testing::AssertionFailure() << os.str();
}

class TempRoot {
 public:
  TempRoot() {
    std::string pattern = (std::filesystem::temp_directory_path() / "rs_render_XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempRoot() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempRoot(const TempRoot&) = delete;
  TempRoot& operator=(const TempRoot&) = delete;
  const std::string& path() const { return path_; }

  // Writes <root>/<name>.png, w x h pixels coloured by fn(x, y) (y = 0 is the top row).
  void writePng(const std::string& name, int w, int h, const std::function<Rgba8(int, int)>& fn) const {
    const auto file = std::filesystem::path(path_) / (name + ".png");
    std::filesystem::create_directories(file.parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const Rgba8 c = fn(x, y);
        static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] = SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a);
      }
    ASSERT_EQ(IMG_SavePNG(s, file.string().c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
  }
  void writeSolid(const std::string& name, Rgba8 c, int size = 16) const {
    writePng(name, size, size, [c](int, int) { return c; });
  }

 private:
  std::string path_;
};

class RenderScene : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.resources().setRoot(root.path());
    renderer = engine.addModule(Renderer::offscreen(540, 960));
    ASSERT_NE(renderer, nullptr);
    root.writeSolid("tex/white", kWhite);
    root.writeSolid("tex/red", kRed);
    root.writeSolid("tex/green", kGreen);
    root.writeSolid("tex/blue", kBlue);
    // Left half red, right half blue: shows flips and UV shifts.
    root.writePng("tex/halves", 64, 64, [](int x, int) { return x < 32 ? kRed : kBlue; });
    camObj = engine.createObject("Main Camera");
    camObj->setTag("MainCamera");
    camObj->setPosition({0, 0, -10});
    cam = camObj->addComponent<Camera>();
    cam->orthographicSize = 4.8f;  // 960 px / 9.6 units = 100 px per unit
    cam->clearColor = true;
    cam->background = Color::rgba8(kGrey.r, kGrey.g, kGrey.b);
  }

  GameObject* object(const std::string& name, Vec3 pos, GameObject* parent = nullptr) {
    GameObject* o = engine.createObject(name, parent);
    o->setPosition(pos);
    return o;
  }
  SpriteRenderer* sprite(const std::string& name, const std::string& tex, Vec3 pos, Vec2 size = {1, 1}) {
    return object(name, pos)->addComponent<SpriteRenderer>(tex, size);
  }
  void frames(int n = 1) {
    for (int i = 0; i < n; ++i) engine.frame();
    picture = renderer->captureFrame();
  }
  // The captured pixel under a world point, as seen by the main camera.
  Rgba8 at(Vec2 world) const {
    const Vec2 s = cam->worldToScreen({world.x, world.y, 0});
    return picture.at(int(std::floor(s.x)), int(std::floor(s.y)));
  }

  TempRoot root;
  Engine engine;
  Renderer* renderer = nullptr;
  GameObject* camObj = nullptr;
  Camera* cam = nullptr;
  RgbaImage picture;
};

}  // namespace eng::test
