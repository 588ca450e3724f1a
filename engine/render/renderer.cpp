/*
 * Draws a frame by collecting the live render components, sorting them once and letting the
 * cameras draw from that shared list in order of depth. The backend's beginFrame() and endFrame()
 * enclose all drawing, and the texture cache is told last that the frame is over. The SDL renderer
 * belongs to the backend, so the backend has to outlive the cached textures.
 */
#include "engine/render/renderer.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/render/render_component.h"

namespace eng {

// Needs a non-null backend, which both factories check. The parameter is already moved from when
// textures_ is built, so the cache reads backend_, which must therefore be declared before
// textures_ in the class.
Renderer::Renderer(std::unique_ptr<RenderBackend> b) : backend_(std::move(b)), textures_(backend_->sdl()) {
  // A defined picture before the first frame.
  backend_->beginFrame();
  SDL_SetRenderDrawColor(backend_->sdl(), 0, 0, 0, 255);
  SDL_RenderClear(backend_->sdl());
  backend_->endFrame();
}

Renderer::~Renderer() {
  textures_.clear();  // before the backend's SDL_Renderer goes
}

std::unique_ptr<Renderer> Renderer::offscreen(int width, int height) {
  std::string err;
  auto b = createOffscreenBackend(width, height, &err);
  if (!b) {
    log::warn("offscreen renderer: " + err);
    return nullptr;
  }
  return std::make_unique<Renderer>(std::move(b));
}

// Failure gives null as in offscreen(), but the reason goes to the caller's error string instead
// of the log.
std::unique_ptr<Renderer> Renderer::window(const WindowOptions& opt, std::string* error) {
  auto b = createWindowBackend(opt, error);
  if (!b) return nullptr;
  return std::make_unique<Renderer>(std::move(b));
}

void Renderer::render(Engine& e) {
  const auto t0 = std::chrono::steady_clock::now();
  if (!warnedSize_ && (e.screenWidth() != width() || e.screenHeight() != height())) {
    // Cameras map the pointer with the engine's size; a mismatch would put taps in the wrong place.
    warnedSize_ = true;
    log::warn("render size " + std::to_string(width()) + "x" + std::to_string(height()) + " differs from screen size " +
              std::to_string(e.screenWidth()) + "x" + std::to_string(e.screenHeight()));
  }
  stats_ = {};
  SDL_Renderer* r = backend_->sdl();
  backend_->beginFrame();
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);

  // One sorted list for all cameras; each camera filters it by layer.
  all_.clear();
  RenderComponent::collect(all_);
  items_.clear();
  // Depth, order and layer are copied into the item, so sorting makes no virtual calls and
  // compares fixed values.
  for (RenderComponent* c : all_)
    if (c->shouldDraw(e)) items_.push_back({c, c->sortDepth(), c->sortingOrder, c->gameObject().layer()});
  // Larger z comes first, so nearer things cover it; at equal z a higher order lands on top. The
  // sort must be stable, since full ties rely on the creation order from collect().
  std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.z != b.z) return a.z > b.z;
    return a.order < b.order;
  });
  // A new scene shows many pictures at once: decoded side by side, its first picture comes sooner.
  if (e.sceneFrame() <= 1) {
    std::vector<std::string_view> paths;
    for (const Item& it : items_)
      if (std::string_view p = it.r->texturePath(); !p.empty()) paths.push_back(p);
    textures_.prefetch(e.resources(), paths);
  }

  std::vector<Camera*> cams;
  for (Camera* c : e.findObjectsOfType<Camera>())
    if (c->enabled() && !c->isDestroying()) cams.push_back(c);
  // Cameras with a higher depth draw later, over the earlier ones.
  std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  for (Camera* c : cams) drawCamera(e, *c);
  stats_.cameras = int(cams.size());

  backend_->endFrame();
  textures_.endFrame();
  stats_.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void Renderer::drawCamera(Engine& e, Camera& cam) {
  SDL_Renderer* r = backend_->sdl();
  // SDL_RenderClear fills the whole target, so a camera with clearColor wipes what earlier cameras
  // drew; an overlay camera has to leave it off.
  if (cam.clearColor) {
    auto b = [](float v) { return Uint8(std::lround(clamp01(v) * 255.f)); };
    SDL_SetRenderDrawColor(r, b(cam.background.r), b(cam.background.g), b(cam.background.b), b(cam.background.a));
    SDL_RenderClear(r);
  }
  const float ortho = cam.orthographicSize > 1e-6f ? cam.orthographicSize : 1e-6f;
  // orthographicSize is half the visible height: a size of 5 on a picture 960 pixels high gives 96
  // pixels per unit. The floor above prevents a division by zero.
  const float ppu = float(height()) / (2.f * ortho);
  DrawContext ctx{
      e, r, textures_, cam, cam.gameObject().position().xy(), ppu, width(), height(), backend_->pictureSurface()};
  for (const Item& it : items_) {
    // Bit n of the mask admits layer n, so a mask of 5 shows layers 0 and 2. The range test comes
    // first because an oversized shift is undefined.
    if (it.layer < 0 || it.layer >= 32 || !((cam.cullingMask >> unsigned(it.layer)) & 1u)) continue;
    it.r->draw(ctx);
    // Counts draw() calls per camera, including those that return without drawing anything.
    ++stats_.drawCalls;
  }
}

bool Renderer::captureFrame(RgbaImage& out) { return backend_->readFrame(out); }

// Discards the success flag; callers that need it use the bool overload.
RgbaImage Renderer::captureFrame() {
  RgbaImage img;
  captureFrame(img);
  return img;
}

bool Renderer::captureToPng(const std::string& path) {
  RgbaImage img;
  if (!captureFrame(img)) return false;
  return img.savePng(path);
}

}  // namespace eng
