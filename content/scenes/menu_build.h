#pragma once
// Builders shared by the title and the menu panels: named nodes with pictures and tap boxes, and the panels'
// enter and leave animations as step lists of the scripted animator.
#include <string>

#include "engine/core/engine.h"
#include "engine/physics/picking.h"
#include "engine/render/sprite_renderer.h"
#include "game/anim/move_object_controller_base.h"
#include "game/menu/menu_controller.h"

namespace content::menu {

using Anim = game::MoveObjectControllerBase;
using Loop = Anim::LoopTypes;
using Ease = game::MoveObject::EaseType;

inline eng::GameObject* node(eng::Engine& e, eng::GameObject* parent, const std::string& name, eng::Vec3 pos,
                             int layer) {
  eng::GameObject* o = e.createObject(name, parent);
  o->setLayer(layer);
  o->setLocalPosition(pos);
  return o;
}

inline eng::SpriteRenderer* picture(eng::GameObject& o, const std::string& path, eng::Vec2 size, int order) {
  auto* r = o.addComponent<eng::SpriteRenderer>(path, size);
  r->sortingOrder = order;
  return r;
}

inline eng::BoxCollider* tapBox(eng::GameObject& o, eng::Vec2 size) {
  auto* b = o.addComponent<eng::BoxCollider>();
  b->size = {size.x, size.y, 0.1f};
  return b;
}

// A menu node: picture, tap box and the MenuController that the name drives.
inline game::MenuController* menuButton(eng::Engine& e, eng::GameObject* parent, const std::string& name, eng::Vec3 pos,
                                        int layer, const std::string& art, eng::Vec2 size, int order) {
  eng::GameObject* o = node(e, parent, name, pos, layer);
  picture(*o, art, size, order);
  tapBox(*o, size);
  return o->addComponent<game::MenuController>();
}

// Enter: after `delay` seconds the element pops from 60 % size with a small overshoot while fading in. Only the
// width and height grow: a shrunk depth would pull the element's children back behind what they stand in front
// of (a panel's body behind its own dimmed backdrop) until the pop is over.
template <class C>
C* popIn(eng::GameObject& o, float delay, float time = 0.3f) {
  auto* c = o.addComponent<C>();
  const eng::Vec3 s = o.localScale();
  c->mScaleParamList = {
      {{s.x * 0.6f, s.y * 0.6f, s.z}, 0, delay, Loop::Init, 0, Ease::linear},
      {{1, 1, 0}, time, 0, Loop::next, 0, Ease::easeOutBack},
      {{0, 0, 0}, 0, 0, Loop::End, 0, Ease::linear},
  };
  c->mAlphaParamList = {
      {0, 0, delay, Loop::Init, 0, Ease::linear},
      {1, time * 0.7f, 0, Loop::next, 0, Ease::easeOutQuad},
      {0, 0, 0, Loop::End, 0, Ease::linear},
  };
  return c;
}

// Leave: shrinks a little and fades out.
template <class C>
C* fadeOut(eng::GameObject& o, float time = 0.18f) {
  auto* c = o.addComponent<C>();
  c->mScaleParamList = {
      {{0.8f, 0.8f, 0}, time, 0, Loop::next, 0, Ease::easeInQuad},
      {{0, 0, 0}, 0, 0, Loop::End, 0, Ease::linear},
  };
  c->mAlphaParamList = {
      {-1, time, 0, Loop::next, 0, Ease::easeInQuad},
      {0, 0, 0, Loop::End, 0, Ease::linear},
  };
  return c;
}

}  // namespace content::menu

namespace content {

// A menu panel's dimmed backdrop and card with its header picture, popping in when the copy appears; returns the
// card (content goes under it, in front of it). Sets the panel root's layer to the menu camera's.
eng::GameObject* buildMenuCard(eng::Engine& e, eng::GameObject& root, const std::string& header);
// The "BACK" button of a panel, a direct child of the panel root named as the navigation expects.
game::MenuController* buildMenuBackButton(eng::Engine& e, eng::GameObject& root, const std::string& name);
// The hints and the options panels, opened from the title and from the result screen; `close` names the back button
// (the navigation tells the two routes apart by it). Returns the back button.
game::MenuController* buildHintsPanel(eng::Engine& e, eng::GameObject& root, const std::string& close);
game::MenuController* buildOptionPanel(eng::Engine& e, eng::GameObject& root, const std::string& close);

}  // namespace content
