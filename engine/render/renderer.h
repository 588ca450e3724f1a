#pragma once
// The render module (frame phase 9). Every active camera draws in increasing depth; each draws the renderers on
// layers of its culling mask, farthest first (larger world z), then by sorting order, then in creation order.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/backend.h"
#include "engine/render/image.h"
#include "engine/render/texture_cache.h"

namespace eng {

class Camera;
class RenderComponent;

class Renderer : public Module {
 public:
  explicit Renderer(std::unique_ptr<RenderBackend> backend);
  ~Renderer() override;
  // A 540x960 (or any size) picture in memory, no display needed. Null only if SDL cannot allocate it.
  static std::unique_ptr<Renderer> offscreen(int width = 540, int height = 960);
  static std::unique_ptr<Renderer> window(const WindowOptions& opt, std::string* error = nullptr);

  void renderPhase(Engine& e) override {
    if (autoRender_) render(e);
  }
  // Off: the render phase draws nothing (a headless run that needs no picture this frame); render() still works.
  void setAutoRender(bool on) { autoRender_ = on; }
  bool autoRender() const { return autoRender_; }
  // Draws one frame of the engine's world now (the render phase calls this).
  void render(Engine& e);

  RenderBackend& backend() { return *backend_; }
  TextureCache& textures() { return textures_; }
  int width() const { return backend_->width(); }
  int height() const { return backend_->height(); }

  // The last frame drawn, as RGBA at the logical size. Readable after the frame was shown.
  bool captureFrame(RgbaImage& out);
  RgbaImage captureFrame();
  bool captureToPng(const std::string& path);

  // Window pixel -> logical pixel through the letterbox (identity offscreen).
  Vec2 windowToLogical(Vec2 windowPoint) const { return eng::windowToLogical(*backend_, windowPoint); }

  struct Stats {
    int cameras = 0;
    int drawCalls = 0;  // renderer draws, summed over cameras
    double milliseconds = 0;
  };
  const Stats& lastFrame() const { return stats_; }

 private:
  struct Item {
    RenderComponent* r;
    float z;
    int order;
    int layer;
  };
  void drawCamera(Engine& e, Camera& cam);

  std::unique_ptr<RenderBackend> backend_;
  TextureCache textures_;
  std::vector<RenderComponent*> all_;
  std::vector<Item> items_;
  Stats stats_;
  bool warnedSize_ = false;
  bool autoRender_ = true;
};

}  // namespace eng
