#pragma once
// The frame-loop home of the platform stand-ins (rewarded video, share sheet): they have no window of their own,
// so one persistent object ticks them once per frame and draws their overlays over the whole picture.
//
// Overlays that hold the pointer (a full-screen video) must keep taps away from the game. Install a PointerGate
// between the platform's pointer source and the engine: while any hosted service captures the pointer, the
// engine (and so every game component and pick collider) sees the pointer released, and the services read the
// real pointer from the gate. A press that began under an overlay stays hidden until it is released, so lifting
// the finger off a close button never reaches the game. Without a gate the services read engine.pointer() and
// the game sees the same taps; capturesPointer() is then only advice for whoever feeds the input.
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/render/render_component.h"

namespace eng {

class HostedService {
 public:
  virtual ~HostedService() = default;
  // Once per frame, in the frame-tick phase. `pointer` is the real pointer (through the gate when installed).
  virtual void tick(Engine& e, const Pointer& pointer) = 0;
  // Whether drawOverlay has something to draw this frame.
  virtual bool overlayVisible() const { return false; }
  // Drawn after the whole scene, in the picture's pixels (ctx.width x ctx.height).
  virtual void drawOverlay(DrawContext&) {}
  virtual bool capturesPointer() const { return false; }
};

// A render component so the Renderer draws it; it draws only under the last camera and after everything else.
class ServiceHost final : public RenderComponent {
 public:
  static constexpr const char* kObjectName = "PlatformServices";

  ServiceHost() = default;
  ServiceHost(const ServiceHost& o) : RenderComponent(o) {}  // a copy hosts nobody
  ServiceHost& operator=(const ServiceHost&) = delete;       // never reused
  ENG_CLONEABLE(ServiceHost)

  // The engine's host, created on first use on an object that survives scene loads.
  static ServiceHost& of(Engine& e);
  static ServiceHost* find(const Engine& e) { return e.service<ServiceHost>(); }

  void add(HostedService* s);
  void remove(HostedService* s);
  bool capturesPointer() const;
  // Some overlay is drawn this frame (also while one fades out after it stopped capturing the pointer).
  bool anyOverlay() const;
  // The real pointer of this frame.
  const Pointer& pointer() const;

  void update() override;
  void lateUpdate() override;
  void onDestroy() override;
  void draw(DrawContext& ctx) override;
  float sortDepth() const override;

 private:
  const Camera* topCamera(const Engine& e) const;
  std::vector<HostedService*> clients_;
  std::vector<HostedService*> snapshot_;
};

// Decorates the platform's pointer source; see the note at the top of this file.
class PointerGate final : public PointerSource {
 public:
  // Becomes the engine's pointer source and its PointerGate service. Destroy it before the engine.
  PointerGate(Engine& e, PointerSource* inner);
  ~PointerGate() override;
  PointerGate(const PointerGate&) = delete;
  PointerGate& operator=(const PointerGate&) = delete;

  void setInner(PointerSource* s) { inner_ = s; }
  PointerSample sample(long long frame) override;
  const Pointer& raw() const { return raw_.pointer(); }
  // The game was handed a released pointer this frame.
  bool swallowing() const { return swallowing_; }

 private:
  Engine& engine_;
  PointerSource* inner_;
  Input raw_;
  bool swallowing_ = false;
};

// Small drawing helpers shared by the overlays.
struct PixelRect {
  float x = 0, y = 0, w = 0, h = 0;
  bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
  Vec2 centre() const { return {x + w * 0.5f, y + h * 0.5f}; }
};
void fillRect(const DrawContext& ctx, const PixelRect& r, Color c);
// The texture at `path` scaled to fit inside r, centred, aspect kept. False when there is no such texture.
bool drawImageFit(const DrawContext& ctx, std::string_view path, const PixelRect& r, float alpha = 1);

}  // namespace eng
