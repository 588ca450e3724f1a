#pragma once
// The few calls every scene and template builder makes: a positioned object, a sprite on it, a pick box, a
// digit counter. One copy, so a builder reads as the list of its objects.
#include <string>

#include "engine/core/engine.h"
#include "engine/physics/picking.h"
#include "engine/render/sprite_renderer.h"

namespace content {

// A new object under `parent` (none: a root) at a local position.
inline eng::GameObject* node(eng::Engine& e, eng::GameObject* parent, const std::string& name, eng::Vec3 pos = {}) {
  eng::GameObject* o = e.createObject(name, parent);
  o->setLocalPosition(pos);
  return o;
}
inline eng::GameObject* node(eng::Engine& e, eng::GameObject& parent, const std::string& name, eng::Vec3 pos = {}) {
  return node(e, &parent, name, pos);
}

// A sprite of `size` world units; a higher order draws later among renderers at the same depth.
inline eng::SpriteRenderer* sprite(eng::GameObject& o, const std::string& path, eng::Vec2 size, int order = 0) {
  auto* r = o.addComponent<eng::SpriteRenderer>(path, size);
  r->sortingOrder = order;
  return r;
}

// A flat box the menu ray can hit (a tenth of a unit deep).
inline eng::BoxCollider* pickBox(eng::GameObject& o, eng::Vec2 size) {
  auto* b = o.addComponent<eng::BoxCollider>();
  b->size = {size.x, size.y, 0.1f};
  return b;
}

// A number shown in the digit font: any counter with NumberScale and SetDigitSprites.
template <class C>
C* digits(eng::Engine& e, eng::GameObject* parent, const std::string& name, eng::Vec3 pos, float scale) {
  auto* c = node(e, parent, name, pos)->addComponent<C>();
  c->NumberScale = scale;
  c->SetDigitSprites("font/digit_%d");
  return c;
}

}  // namespace content
