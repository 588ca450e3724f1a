#include "content/scenes/panel_leave.h"

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/render/sprite_renderer.h"

namespace content {
namespace {

// Whether the renderer drew just before `top` was switched off: every object between them is on.
bool wasShown(const eng::SpriteRenderer& r, const eng::GameObject& top) {
  if (!r.enabled() || !r.visible || r.sprite.empty() || r.color.a <= 0) return false;
  for (const eng::GameObject* o = &r.gameObject(); o && o != &top; o = o->parent())
    if (!o->activeSelf()) return false;
  return true;
}

// The pictures of a panel being destroyed: its whole tree is marked so, which the usual searches skip.
void collectDestroyed(const eng::GameObject& o, const eng::GameObject& top, std::vector<eng::SpriteRenderer*>& out) {
  for (const auto& c : o.components())
    if (auto* r = dynamic_cast<eng::SpriteRenderer*>(c.get()); r && wasShown(*r, top)) out.push_back(r);
  for (const eng::GameObject* ch : o.children()) collectDestroyed(*ch, top, out);
}

}  // namespace

void PanelLeave::dropCopy() {
  eng::GameObject* c = copy_.get();
  if (!c) return;
  c->setActive(false);  // off this frame, removed at its end
  engine().destroy(c);
  copy_.reset();
}

void PanelLeave::onEnable() {
  // Closed and reopened within one frame, it never left the screen; otherwise it has not been drawn yet.
  const long long now = engine().time().frameCount;
  enabledAt_ = copy_ && copiedAt_ == now ? -1 : now;
  dropCopy();
}

void PanelLeave::onDisable() {
  eng::GameObject& panel = gameObject();
  eng::Engine& en = engine();
  if ((panel.isDestroying() && !whenDestroyed) || en.scenePending() || duration <= 0) return;
  // On and off in the same frame (set up hidden while its scene is built): it was never drawn.
  if (enabledAt_ == en.time().frameCount) return;
  // Off with an ancestor that leaves by itself: that one's copy shows this part too.
  if (panel.activeSelf() && !panel.isDestroying())
    for (const eng::GameObject* o = panel.parent(); o; o = o->parent()) {
      if (o->getComponent<PanelLeave>()) return;
      if (!o->activeSelf()) break;
    }
  dropCopy();
  std::vector<eng::SpriteRenderer*> shown;
  if (panel.isDestroying()) {
    collectDestroyed(panel, panel, shown);
  } else {
    for (eng::SpriteRenderer* r : panel.getComponentsInChildren<eng::SpriteRenderer>(true))
      if (wasShown(*r, panel)) shown.push_back(r);
  }
  if (shown.empty()) return;

  // The copy stands in the panel's place under the same parent, so it keeps following a moving HUD.
  eng::GameObject* parent = panel.parent();
  if (parent && (!parent->activeInHierarchy() || parent->isDestroying())) parent = nullptr;
  eng::GameObject* root = en.createObject(panel.name() + "(Leaving)", parent);
  root->setLayer(panel.layer());
  if (parent) {
    root->setLocalPosition(panel.localPosition());
    root->setLocalEuler(panel.localEuler());
    root->setLocalScale(panel.localScale());
  } else {
    root->setLocalPosition(panel.position());
    root->setLocalEuler(panel.euler());
    root->setLocalScale(panel.lossyScale());
  }
  auto* lc = root->addComponent<LeavingCopy>();
  lc->duration = duration;
  lc->toScale = toScale;
  lc->baseScale = root->localScale();
  if (panel.isDestroying()) lc->skip(std::min(playedWhenDestroyed, duration));
  const eng::Vec3 rs = root->lossyScale();
  auto div = [](float a, float b) { return b != 0 ? a / b : a; };
  for (eng::SpriteRenderer* r : shown) {
    const eng::GameObject& src = r->gameObject();
    eng::GameObject* part = en.createObject(src.name(), root);
    part->setLayer(src.layer());
    part->setPosition(src.position());
    part->setEuler(src.euler());
    const eng::Vec3 ss = src.lossyScale();
    part->setLocalScale({div(ss.x, rs.x), div(ss.y, rs.y), div(ss.z, rs.z)});
    auto* copy = part->addComponent<eng::SpriteRenderer>(r->sprite, r->size);
    copy->pivot = r->pivot;
    copy->color = r->color;
    copy->flipX = r->flipX;
    copy->flipY = r->flipY;
    copy->sortingOrder = r->sortingOrder;
    lc->parts.push_back({copy, r->color.a});
  }
  copy_ = root;
  copiedAt_ = en.time().frameCount;
}

float LeavingCopy::progress() const { return duration > 0 ? std::clamp(t_ / duration, 0.f, 1.f) : 1.f; }

void LeavingCopy::update() {
  // Real time: the pause and the run's end hold the game clock at 0 while panels close.
  t_ += std::min(engine().time().unscaledDeltaTime, 0.1f);
  const float k = progress();
  const float ease = k * k;  // slow start, quick finish
  const float s = 1.f + (toScale - 1.f) * ease;
  gameObject().setLocalScale({baseScale.x * s, baseScale.y * s, baseScale.z});
  for (const Part& p : parts)
    if (eng::SpriteRenderer* r = p.r.get()) r->color.a = p.alpha * (1.f - ease);
  if (k >= 1.f) {
    gameObject().setActive(false);
    engine().destroy(&gameObject());
  }
}

}  // namespace content
