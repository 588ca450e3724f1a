#include "content/scenes/scene_carry.h"

#include <algorithm>

#include "content/build_helpers.h"
#include "content/scenes/scenes.h"
#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"

namespace content {

void SceneCarryWatch::lateUpdate() {
  eng::Engine& e = engine();
  if (!e.scenePending()) return;
  // Every way the game asks for a load runs before this phase; the picture is drawn after it, this frame.
  const eng::Renderer* r = e.service<eng::Renderer>();
  carriedFrame = r && r->autoRender() ? e.time().frameCount : -1;
}

void SceneCarryFade::lateUpdate() {
  eng::Engine& e = engine();
  t_ += std::min(e.time().unscaledDeltaTime, 0.1f);
  const float k = duration > 0 ? std::clamp(t_ / duration, 0.f, 1.f) : 1.f;
  if (auto* r = gameObject().getComponent<eng::SpriteRenderer>()) r->color.a = 1.f - k * k;  // slow start
  if (k < 1.f) return;
  gameObject().setActive(false);
  e.destroy(&gameObject());
  // The full-screen copy is not kept once it has gone.
  if (eng::Renderer* renderer = e.service<eng::Renderer>()) renderer->textures().put(kTexture, eng::RgbaImage(1, 1));
}

void buildSceneCarry(eng::Engine& e) {
  const long long carried = SceneCarryWatch::carriedFrame;
  SceneCarryWatch::carriedFrame = -1;
  e.createObject("SceneCarry")->addComponent<SceneCarryWatch>();

  // Only the frame just before this scene's first: the picture the player last saw.
  if (carried < 0 || carried != e.time().frameCount - 1) return;
  eng::Renderer* renderer = e.service<eng::Renderer>();
  // The camera that draws last (the game scene's menu camera, the small scenes' only one), if it shows the layer.
  const eng::Camera* cam = nullptr;
  for (const eng::Camera* c : e.findObjectsOfType<eng::Camera>())
    if (((c->cullingMask >> unsigned(kLayerMenu)) & 1u) && (!cam || c->depth > cam->depth)) cam = c;
  if (!renderer || !cam) return;
  const eng::GameObject* camObj = &cam->gameObject();
  eng::RgbaImage last;
  if (!renderer->captureFrame(last) || last.empty() || !renderer->textures().put(SceneCarryFade::kTexture, last))
    return;
  const eng::Vec3 at = camObj->position();
  eng::GameObject* o = node(e, nullptr, "SceneCarryPicture", {at.x, at.y, at.z + 0.1f});
  o->setLayer(kLayerMenu);
  sprite(*o, SceneCarryFade::kTexture, {2.f * cam->halfWidth(), 2.f * cam->halfHeight()}, 1 << 20);
  o->addComponent<SceneCarryFade>();
}

}  // namespace content
