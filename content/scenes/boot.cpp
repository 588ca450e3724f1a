// The boot scene: Dummy, which asks for the game scene, in front of a backdrop in the colours of the title's sky,
// so that the first picture a window shows is not black. The backdrop is drawn as bands of flat colour: loading
// and drawing the sky's own picture here would put its decode in front of the game scene's build (12 % more
// instructions on the main thread before the first game picture, measured), where it is otherwise done beside
// the other pictures on the helper threads.
#include <algorithm>
#include <array>
#include <cmath>

#include "content/scenes/scenes.h"
#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/render/render_component.h"
#include "engine/services/service_host.h"
#include "game/flow/flow.h"

namespace content {
namespace {

// The sky of the first background set (bg/sky_01), row by row from the top: the mean colour of each eighth.
struct Stop {
  float r, g, b;
};
constexpr std::array<Stop, 9> kSky = {{{6, 10, 42},
                                       {13, 20, 59},
                                       {17, 28, 74},
                                       {22, 37, 92},
                                       {28, 50, 114},
                                       {41, 69, 141},
                                       {60, 94, 171},
                                       {67, 105, 184},
                                       {62, 102, 184}}};

class BootBackdrop final : public eng::RenderComponent {
 public:
  ENG_CLONEABLE(BootBackdrop)
  void draw(eng::DrawContext& ctx) override {
    // Bands a level of colour apart or less: no steps show.
    constexpr int kBands = 240;
    const float bandH = float(ctx.height) / kBands;
    for (int i = 0; i < kBands; ++i) {
      const float t = (float(i) + 0.5f) / kBands * float(kSky.size() - 1);
      const size_t k = std::min(size_t(t), kSky.size() - 2);
      const float f = t - float(k);
      const Stop& a = kSky[k];
      const Stop& b = kSky[k + 1];
      auto mix = [f](float x, float y) { return (x + (y - x) * f) / 255.f; };
      const float y0 = std::floor(bandH * float(i)), y1 = std::floor(bandH * float(i + 1));
      eng::fillRect(ctx, {0, y0, float(ctx.width), y1 - y0}, {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), 1});
    }
  }
};

}  // namespace

void buildBootScene(eng::Engine& e) {
  e.createObject("Dummy")->addComponent<game::Dummy>();
  eng::GameObject* cam = e.createObject("BootCamera");
  cam->setLocalPosition({0, 0, -10});
  cam->addComponent<eng::Camera>()->clearColor = false;  // the backdrop covers the picture
  e.createObject("BootBackdrop")->addComponent<BootBackdrop>();
}

}  // namespace content
