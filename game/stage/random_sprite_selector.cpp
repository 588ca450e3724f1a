/*
 * Copies one randomly picked look into the object's sprite renderer at creation; without looks or
 * a renderer, no number is drawn.
 */
#include "game/stage/random_sprite_selector.h"

#include "engine/core/engine.h"
#include "engine/render/sprite_renderer.h"

namespace game {

void RandomSpriteSelector::onCreate() {
  if (Looks.empty()) return;
  auto* r = gameObject().getComponent<eng::SpriteRenderer>();
  if (!r) return;
  const Look& l = Looks[size_t(engine().random().range(0, int(Looks.size())))];
  r->sprite = l.sprite;
  r->size = l.size;
}

}  // namespace game
