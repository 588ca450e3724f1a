#include "content/scenes/juice.h"
#include "content/scenes/panel_leave.h"

#include <algorithm>
#include <cmath>

#include "content/build_helpers.h"
#include "content/scenes/scenes.h"
#include "engine/core/engine.h"
#include "engine/render/sprite_renderer.h"
#include "game/anim/move_object_controller_base.h"
#include "game/data/gamesetting.h"
#include "game/life/life.h"
#include "game/menu/menu_move_object_controller.h"
#include "game/runend/pause_manager.h"

namespace content {
namespace {

float easeOutBack(float t) {
  const float c = 1.7f, u = t - 1.f;
  return 1.f + (c + 1.f) * u * u * u + c * u * u;
}

float realDelta(eng::Engine& e) { return std::min(e.time().unscaledDeltaTime, 0.1f); }

// Whether some other panel is still clearly on its way out.
bool leaveUnderWay(const eng::Engine& e) {
  for (const LeavingCopy* c : e.findObjectsOfType<LeavingCopy>())
    if (c->progress() < 2.f / 3.f) return true;
  for (const game::MenuFinishMoveObjectController* c : e.findObjectsOfType<game::MenuFinishMoveObjectController>())
    if (!c->isAnimeEnd()) return true;
  return false;
}

}  // namespace

void PanelPop::onEnable() {
  if (!haveScale_) {
    scale_ = gameObject().localScale();
    haveScale_ = true;
  }
  t_ = -delay;
  running_ = true;
  if (delay > 0) {
    // Nothing of it is drawn (or picked) during the delay, pictures its parts create meanwhile included.
    gameObject().setLocalScale({0, 0, scale_.z});
    return;
  }
  collect();
  apply(0);
}

void PanelPop::collect() {
  // Every renderer once, switched on or not: pictures shown later during the pop fade with the rest. A part that
  // pops by itself (a plate on the result) tints its own: two pops on one picture would each take the other's
  // tint for the picture's own alpha and fade it away.
  auto ownPop = [this](const eng::SpriteRenderer& r) {
    for (const eng::GameObject* o = &r.gameObject(); o && o != &gameObject(); o = o->parent())
      if (o->getComponent<PanelPop>()) return true;
    return false;
  };
  for (eng::SpriteRenderer* r : gameObject().getComponentsInChildren<eng::SpriteRenderer>(true)) {
    if (ownPop(*r)) continue;
    bool known = false;
    for (const Faded& f : faded_) known = known || f.r.get() == r;
    if (!known) faded_.push_back({r, r->color.a, -1});
  }
}

void PanelPop::apply(float k) {
  const float s = fromScale + (1.f - fromScale) * easeOutBack(k);
  gameObject().setLocalScale({scale_.x * s, scale_.y * s, scale_.z});
  const float a = std::clamp(k * 1.6f, 0.f, 1.f);
  for (Faded& f : faded_) {
    eng::SpriteRenderer* r = f.r.get();
    if (!r) continue;
    if (r->color.a != f.shown) f.base = r->color.a;
    f.shown = f.base * a;
    r->color.a = f.shown;
  }
}

// Late, after the frame's animations and tasks wrote their alphas, so the fade tints this frame's look.
void PanelPop::lateUpdate() {
  if (!running_) return;
  const bool starting = t_ < 0;
  if (t_ < 0 && delayForLeaves && !leaveUnderWay(engine())) t_ = 0;
  t_ += realDelta(engine());
  if (t_ < 0) return;
  if (starting) collect();
  const float k = duration > 0 ? std::clamp(t_ / duration, 0.f, 1.f) : (t_ >= 0 ? 1.f : 0.f);
  apply(k);
  if (k >= 1.f) running_ = false;
}

void GameOverCaption::onSingletonCreate() {
  if (eng::GameObject* c = caption.get()) c->setActive(false);
}

void GameOverCaption::GameOver(game::GameEventArgs*) {
  eng::GameObject* c = caption.get();
  if (!c) return;
  if (const game::Gamesetting* gs = game::Gamesetting::InstanceOrNull()) hold = gs->GameOverWaitTime();
  c->setActive(true);
  t_ = 0;
}

void GameOverCaption::update() {
  eng::GameObject* c = caption.get();
  if (!c || t_ < 0) return;
  if (game::Life::Count() > 0) {  // continued
    c->setActive(false);
    t_ = -1;
    return;
  }
  t_ += realDelta(engine());
  // Drop in from above over 0.35 s, hold, fade over the last 0.3 s of the wait.
  const float in = std::min(t_ / 0.35f, 1.f);
  const float out = hold > 0 ? std::clamp((hold - t_) / 0.3f, 0.f, 1.f) : 0.f;
  eng::Vec3 p = c->localPosition();
  p.y = 2.2f + 1.2f * (1.f - easeOutBack(in));
  c->setLocalPosition(p);
  const float a = std::min(in * 2.f, 1.f) * out;
  for (eng::SpriteRenderer* r : c->getComponentsInChildren<eng::SpriteRenderer>()) r->color.a = a;
  if (t_ >= hold) {
    c->setActive(false);
    t_ = -1;
  }
}

void FadeOnFirstAnchor::remapRefs(const eng::CloneMap& m) {
  m.fix(showWith);
  m.fix(showWithLeave);
}

void FadeOnFirstAnchor::collect() {
  if (collected_) return;
  collected_ = true;
  for (eng::SpriteRenderer* r : gameObject().getComponentsInChildren<eng::SpriteRenderer>(true)) {
    faded_.emplace_back(r);
    alpha_.push_back(r->color.a);
  }
}

void FadeOnFirstAnchor::StartSetAnchor(game::GameEventArgs*) {
  collect();
  anchored_ = true;
}

void FadeOnFirstAnchor::update() {
  const eng::GameObject* with = showWith.get();
  const game::MoveObjectControllerBase* leave = showWithLeave.get();
  const bool away = with && (!with->activeInHierarchy() || (leave && leave->enabled() && !leave->isAnimeEnd()));
  const float target = anchored_ || away ? 0.f : 1.f;
  if (level_ == target && settled_) return;
  collect();
  const float step = duration > 0 ? realDelta(engine()) / duration : 1.f;
  // Under a prompt from the start (a resumed run) the caption never shows at all.
  level_ = !settled_ ? target : target > level_ ? std::min(level_ + step, target) : std::max(level_ - step, target);
  settled_ = true;
  for (size_t i = 0; i < faded_.size(); ++i)
    if (eng::SpriteRenderer* r = faded_[i].get()) r->color.a = alpha_[i] * level_;
}

void HideWhilePaused::update() {
  const bool hide = game::PauseManager::Paused();
  if (hide == hidden_) return;
  hidden_ = hide;
  for (eng::SpriteRenderer* r : gameObject().getComponentsInChildren<eng::SpriteRenderer>(true)) r->setEnabled(!hide);
}

void buildJuice(eng::Engine& e) {
  // On the UI camera, in front of the field and the HUD, below the offer and the result (which come after it).
  eng::GameObject* root = node(e, nullptr, "GameOverCaption", {0, 0, 0});
  root->setLayer(kLayerUI);
  eng::GameObject* cap = node(e, root, "Caption", {0, 2.2f, -2.f});
  cap->setLayer(kLayerUI);
  sprite(*cap, "ui/caption_game_over", {10.f, 3.125f}, 60);
  cap->addComponent<PanelLeave>();  // a continue hides it at once; the picture still leaves
  root->addComponent<GameOverCaption>()->caption = cap;
}

}  // namespace content
