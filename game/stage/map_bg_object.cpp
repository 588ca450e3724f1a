/*
 * Scrolls the background in two independent ways: MapBGObject moves whole layers per frame and
 * stops during a pause, while TextureUVController shifts a texture offset by elapsed time and
 * leaves the object in place.
 */
#include "game/stage/map_bg_object.h"

#include "engine/core/engine.h"
#include "engine/render/mesh_renderer.h"
#include "game/core/play_pause.h"
#include "game/data/gamesetting.h"

namespace game {

float MapBGObject::TagFactor(std::string_view tag) {
  if (tag == "MapBGBack") return -0.004f;
  if (tag == "MapBGMiddle") return -0.005f;
  if (tag == "MapBGMiddle2") return -0.006f;
  if (tag == "MapBGMiddle3") return -0.007f;
  if (tag == "MapBGMiddle4") return -0.008f;
  if (tag == "MapBGFront") return -0.02f;
  return 0.f;
}

void MapBGObject::update() {
  if (PlayPause::Paused()) return;
  const Gamesetting* gs = Gamesetting::InstanceOrNull();
  if (!gs) return;
  float speed = gs->SwingBGScrollSpeed();
  if (isStartMove) speed += gs->SwingBGAddScrollSpeed();
  eng::GameObject& o = gameObject();
  eng::Vec3 p = o.position();
  // The factors are negative, so a positive speed moves down: speed 10 with tag MapBGFront gives
  // -0.2 per frame.
  p.y += speed * TagFactor(o.tag());  // per frame: the layers keep drifting while time is slowed
  if (p.y <= WRAP_BOTTOM) p.y = WRAP_TOP;
  o.setPosition(p);
}

void TextureUVController::onStart() {
  ObjectBaseCore::onStart();
  if (auto* r = gameObject().getComponent<eng::MeshRenderer>()) {
    MyMaterial = &r->material;
    mMaterialOwner = r;
  }
}

void TextureUVController::update() {
  // MyMaterial points into the renderer, so it must be dropped once the renderer is gone.
  if (!mMaterialOwner) MyMaterial = nullptr;
  if (!MyMaterial) return;
  eng::Vec2 off = MyMaterial->mainTextureOffset;
  const float dt = engine().time().deltaTime;
  off.x += _TextureScroll.x * dt;
  off.y += _TextureScroll.y * dt;
  auto wrap = [](float& v, float scroll) {
    // Subtracting 1 rather than resetting to 0 keeps the overshoot: 1.03 becomes 0.03.
    if (scroll > 0 && v >= 1) v -= 1;
    else if (scroll < 0 && v <= 0) v += 1;
  };
  wrap(off.x, _TextureScroll.x);
  wrap(off.y, _TextureScroll.y);
  MyMaterial->mainTextureOffset = off;
}

}  // namespace game
