/*
 * Runs hosted services from one persistent engine object: update ticks them, lateUpdate puts the
 * object on a layer that the topmost camera shows, and draw paints their overlays under that
 * camera. The pointer gate feeds each platform sample into its own Input for the services, then
 * asks the host whether to hand the engine a released pointer instead. Host and gate find each
 * other through the engine's service table.
 */
#include "engine/services/service_host.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/camera.h"

namespace eng {

ServiceHost& ServiceHost::of(Engine& e) {
  if (ServiceHost* h = find(e)) return *h;
  GameObject* o = e.createObject(kObjectName);
  e.dontDestroyOnLoad(o);
  auto* h = o->addComponent<ServiceHost>();
  h->sortingOrder = std::numeric_limits<int>::max();
  // The next call finds this entry instead of building a second host.
  e.setService<ServiceHost>(h);
  return *h;
}

void ServiceHost::add(HostedService* s) {
  // The list holds bare pointers and owns nothing, so a service must be removed before it dies.
  // Null and repeats are dropped, which keeps it to one tick per frame.
  if (s && std::find(clients_.begin(), clients_.end(), s) == clients_.end()) clients_.push_back(s);
}

void ServiceHost::remove(HostedService* s) {
  clients_.erase(std::remove(clients_.begin(), clients_.end(), s), clients_.end());
}

bool ServiceHost::capturesPointer() const {
  return std::any_of(clients_.begin(), clients_.end(), [](HostedService* s) { return s->capturesPointer(); });
}

bool ServiceHost::anyOverlay() const {
  return std::any_of(clients_.begin(), clients_.end(), [](HostedService* s) { return s->overlayVisible(); });
}

const Pointer& ServiceHost::pointer() const {
  if (const PointerGate* g = engine().service<PointerGate>()) return g->raw();
  return engine().pointer();
}

void ServiceHost::update() {
  // A tick may finish a video whose callback starts another service or ends one: iterate a copy and skip the
  // ones removed meanwhile.
  snapshot_ = clients_;
  // The lookup compares addresses before any call, so a service destroyed by an earlier tick is
  // skipped if it was removed; one added now waits for the next frame.
  for (HostedService* s : snapshot_)
    if (std::find(clients_.begin(), clients_.end(), s) != clients_.end()) s->tick(engine(), pointer());
}

void ServiceHost::lateUpdate() {
  if (!anyOverlay()) return;
  // The overlay must be drawn by the camera that draws last, so it needs a layer in that camera's mask.
  const Camera* top = nullptr;
  // With depths 0, 1, 1 the third camera wins: >= prefers the later of two equals.
  for (const Camera* c : engine().findObjectsOfType<Camera>())
    if (c->enabled() && (!top || c->depth >= top->depth)) top = c;
  if (!top || top->cullingMask == 0) return;
  const int layer = gameObject().layer();
  if (layer >= 0 && layer < 32 && ((top->cullingMask >> unsigned(layer)) & 1u)) return;
  for (int bit = 0; bit < 32; ++bit)
    if ((top->cullingMask >> unsigned(bit)) & 1u) {
      gameObject().setLayer(bit);
      return;
    }
}

void ServiceHost::onDestroy() {
  // A copy that dies must not unregister the real host.
  if (engine().service<ServiceHost>() == this) engine().setService<ServiceHost>(nullptr);
}

float ServiceHost::sortDepth() const { return -std::numeric_limits<float>::max(); }

const Camera* ServiceHost::topCamera(const Engine& e) const {
  // Same order as the Renderer: increasing depth, equal depths in creation order.
  const int layer = gameObject().layer();
  if (layer < 0 || layer >= 32) return nullptr;
  const Camera* top = nullptr;
  for (const Camera* c : e.findObjectsOfType<Camera>())
    if (c->enabled() && !c->isDestroying() && ((c->cullingMask >> unsigned(layer)) & 1u) &&
        (!top || c->depth >= top->depth))
      top = c;
  return top;
}

void ServiceHost::draw(DrawContext& ctx) {
  // Comparing the camera's address keeps the overlays to one pass when several cameras show the
  // host's layer.
  if (!anyOverlay() || &ctx.camera != topCamera(ctx.engine)) return;
  snapshot_ = clients_;
  for (HostedService* s : snapshot_)
    if (s->overlayVisible()) s->drawOverlay(ctx);
}

// ---- pointer gate ----

PointerGate::PointerGate(Engine& e, PointerSource* inner) : engine_(e), inner_(inner) {
  e.setPointerSource(this);
  e.setService<PointerGate>(this);
}

PointerGate::~PointerGate() {
  engine_.setPointerSource(inner_);
  if (engine_.service<PointerGate>() == this) engine_.setService<PointerGate>(nullptr);
}

// While a finger stays down after the capture ends, pressed is true and down false, so the
// swallowing goes on. Release clears it, and the next press has down set and passes.
PointerSample PointerGate::sample(long long frame) {
  const PointerSample s = inner_ ? inner_->sample(frame) : PointerSample{};
  // Must precede the swallowing test, which reads this frame's down from raw_.
  raw_.beginFrame(s);
  const ServiceHost* h = ServiceHost::find(engine_);
  const bool captured = h && h->capturesPointer();
  // Only the press that was already hidden stays hidden; a fresh press after the overlay closed is the game's.
  swallowing_ = captured || (swallowing_ && s.pressed && !raw_.pointer().down);
  if (swallowing_) return {false, s.position};
  return s;
}

// ---- drawing helpers ----

namespace {
// Clamping first stops out-of-range values from wrapping; 0.5 gives 127.5, rounded to 128.
Uint8 byte(float v) { return Uint8(std::lround(clamp01(v) * 255.f)); }
}  // namespace

void fillRect(const DrawContext& ctx, const PixelRect& r, Color c) {
  if (r.w <= 0 || r.h <= 0 || c.a <= 0) return;
  SDL_BlendMode prev = SDL_BLENDMODE_NONE;
  SDL_GetRenderDrawBlendMode(ctx.sdl, &prev);
  SDL_SetRenderDrawBlendMode(ctx.sdl, c.a < 1 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(ctx.sdl, byte(c.r), byte(c.g), byte(c.b), byte(c.a));
  const SDL_FRect f{r.x, r.y, r.w, r.h};
  SDL_RenderFillRectF(ctx.sdl, &f);
  SDL_SetRenderDrawBlendMode(ctx.sdl, prev);
}

bool drawImageFit(const DrawContext& ctx, std::string_view path, const PixelRect& r, float alpha) {
  const Texture t = ctx.texture(path);
  if (!t || t.width <= 0 || t.height <= 0) return false;
  // A 200x100 texture in a 100x100 box: s = min(0.5, 1) = 0.5, giving 100x50 placed 25 pixels
  // down.
  const float s = std::min(r.w / float(t.width), r.h / float(t.height));
  const float w = float(t.width) * s, h = float(t.height) * s;
  const SDL_FRect dst{r.x + (r.w - w) * 0.5f, r.y + (r.h - h) * 0.5f, w, h};
  SDL_SetTextureColorMod(t.sdl, 255, 255, 255);
  SDL_SetTextureAlphaMod(t.sdl, byte(alpha));
  SDL_RenderCopyF(ctx.sdl, t.sdl, nullptr, &dst);
  return true;
}

}  // namespace eng
