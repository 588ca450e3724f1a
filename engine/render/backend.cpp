#include "engine/render/backend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace eng {
namespace {

// Pixel formats: ARGB8888 is what SDL's software blitters are fastest with.
constexpr Uint32 kFrameFormat = SDL_PIXELFORMAT_ARGB8888;

bool readRenderer(SDL_Renderer* r, int w, int h, RgbaImage& out) {
  RgbaImage img(w, h);
  SDL_Rect all{0, 0, w, h};
  if (SDL_RenderReadPixels(r, &all, SDL_PIXELFORMAT_RGBA32, img.data(), img.pitch()) != 0) {
    log::warn(std::string("cannot read the frame: ") + SDL_GetError());
    return false;
  }
  out = std::move(img);
  return true;
}

class OffscreenBackend final : public RenderBackend {
 public:
  OffscreenBackend(SDL_Surface* s, SDL_Renderer* r) : surface_(s), renderer_(r) {}
  ~OffscreenBackend() override {
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  SDL_Renderer* sdl() const override { return renderer_; }
  int width() const override { return surface_->w; }
  int height() const override { return surface_->h; }
  void beginFrame() override {}
  void endFrame() override { SDL_RenderFlush(renderer_); }
  bool readFrame(RgbaImage& out) override { return readRenderer(renderer_, width(), height(), out); }
  SDL_Surface* pictureSurface() const override { return surface_; }

 private:
  SDL_Surface* surface_;
  SDL_Renderer* renderer_;
};

class WindowBackend final : public RenderBackend {
 public:
  ~WindowBackend() override {
    if (frame_) SDL_DestroyTexture(frame_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  bool open(const WindowOptions& o, std::string& err) {
    w_ = o.logicalWidth;
    h_ = o.logicalHeight;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      err = std::string("video: ") + SDL_GetError();
      return false;
    }
    videoInit_ = true;
    Uint32 flags = SDL_WINDOW_SHOWN | (o.resizable ? SDL_WINDOW_RESIZABLE : 0);
#ifdef __EMSCRIPTEN__
    // A phone's page has two or three device pixels per CSS pixel: the canvas gets them all, so the picture is
    // scaled once, by the GPU, instead of shrunk to CSS pixels and blown up again by the browser.
    flags |= SDL_WINDOW_ALLOW_HIGHDPI;
#endif
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.windowWidth,
                               o.windowHeight, flags);
    if (!window_) {
      err = std::string("window: ") + SDL_GetError();
      return false;
    }
    const Uint32 rflags = SDL_RENDERER_TARGETTEXTURE | (o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    renderer_ = SDL_CreateRenderer(window_, -1, rflags | SDL_RENDERER_ACCELERATED);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, rflags);
    if (!renderer_) {
      err = std::string("renderer: ") + SDL_GetError();
      return false;
    }
    SDL_RenderSetLogicalSize(renderer_, w_, h_);
    fitFrame();
    if (!frame_) {
      // Still playable; only frame capture is lost.
      log::warn(std::string("no frame texture, capture disabled: ") + SDL_GetError());
    }
    return true;
  }

  SDL_Renderer* sdl() const override { return renderer_; }
  SDL_Window* window() const override { return window_; }
  int width() const override { return w_; }
  int height() const override { return h_; }
  void beginFrame() override {
    fitFrame();
    if (!frame_) return;
    SDL_SetRenderTarget(renderer_, frame_);
    // The game draws in picture pixels; the scale puts them onto the frame's finer grid.
    SDL_RenderSetScale(renderer_, float(frameW_) / float(w_), float(frameH_) / float(h_));
  }
  void endFrame() override {
    if (frame_) {
      SDL_SetRenderTarget(renderer_, nullptr);
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
      SDL_RenderClear(renderer_);  // the letterbox bars
      SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
    }
    SDL_RenderPresent(renderer_);
  }
  bool readFrame(RgbaImage& out) override {
    if (!frame_) return false;
    if (frameW_ == w_ && frameH_ == h_) {
      SDL_SetRenderTarget(renderer_, frame_);
      const bool ok = readRenderer(renderer_, w_, h_, out);
      SDL_SetRenderTarget(renderer_, nullptr);
      return ok;
    }
    // A finer frame is brought down to picture pixels by the GPU first (the share image, screenshots).
    SDL_Texture* small = SDL_CreateTexture(renderer_, kFrameFormat, SDL_TEXTUREACCESS_TARGET, w_, h_);
    if (!small) {
      log::warn(std::string("cannot read the frame: ") + SDL_GetError());
      return false;
    }
    SDL_SetRenderTarget(renderer_, small);
    SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
    const bool ok = readRenderer(renderer_, w_, h_, out);
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_DestroyTexture(small);
    return ok;
  }

 private:
  // The art is drawn at about twice the picture's pixels: a frame finer than that gains nothing.
  static constexpr float kMaxFrameScale = 2.0f;

  // The frame the game draws into has the pixels the letterboxed picture covers on the screen (a phone's page
  // has two or three per picture pixel), so the art stays sharp instead of being drawn small and blown up.
  // Made anew when the window's pixel size changes.
  void fitFrame() {
    int outW = 0, outH = 0;
    if (SDL_GetRendererOutputSize(renderer_, &outW, &outH) != 0 || outW <= 0 || outH <= 0) outW = w_, outH = h_;
    const float fit = std::min(float(outW) / float(w_), float(outH) / float(h_));
    const float k = std::clamp(fit, 1.f, kMaxFrameScale);
    // Rounded up as SDL rounds the letterbox it copies the frame into, so a full-size frame is copied 1:1.
    int fw = k == 1.f ? w_ : int(std::ceil(float(w_) * k - 1e-3f));
    int fh = k == 1.f ? h_ : int(std::ceil(float(h_) * k - 1e-3f));
    if (frame_ && fw == frameW_ && fh == frameH_) return;
    if (frame_) SDL_DestroyTexture(frame_);
    frame_ = SDL_CreateTexture(renderer_, kFrameFormat, SDL_TEXTUREACCESS_TARGET, fw, fh);
    if (!frame_ && (fw != w_ || fh != h_)) {  // too large for this GPU: the picture's own size still works
      fw = w_;
      fh = h_;
      frame_ = SDL_CreateTexture(renderer_, kFrameFormat, SDL_TEXTUREACCESS_TARGET, fw, fh);
    }
    frameW_ = fw;
    frameH_ = fh;
    if (frame_) SDL_SetTextureScaleMode(frame_, SDL_ScaleModeLinear);
  }

  int w_ = 0, h_ = 0;
  int frameW_ = 0, frameH_ = 0;
  bool videoInit_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* frame_ = nullptr;
};

// The offscreen picture shown in a window: drawn in memory by SDL's software renderer, then copied into the
// window's own surface once a frame.
class SoftWindowBackend final : public RenderBackend {
 public:
  ~SoftWindowBackend() override {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (picture_) SDL_FreeSurface(picture_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  bool open(const WindowOptions& o, std::string& err) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      err = std::string("video: ") + SDL_GetError();
      return false;
    }
    videoInit_ = true;
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.windowWidth,
                               o.windowHeight, SDL_WINDOW_SHOWN | (o.resizable ? SDL_WINDOW_RESIZABLE : 0));
    if (!window_) {
      err = std::string("window: ") + SDL_GetError();
      return false;
    }
    // SDL would otherwise back the window's surface with a GPU texture, starting the very GL context (a
    // software one on a display without a GPU) this backend exists to avoid. An environment setting wins.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    picture_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, o.logicalWidth), std::max(1, o.logicalHeight), 32,
                                              kFrameFormat);
    if (picture_) {
      SDL_SetSurfaceBlendMode(picture_, SDL_BLENDMODE_NONE);  // shown as it is, never blended
      renderer_ = SDL_CreateSoftwareRenderer(picture_);
    }
    if (!renderer_) {
      err = std::string("software renderer: ") + SDL_GetError();
      return false;
    }
    return true;
  }

  SDL_Renderer* sdl() const override { return renderer_; }
  SDL_Window* window() const override { return window_; }
  SDL_Surface* pictureSurface() const override { return picture_; }
  bool eventsInWindowPixels() const override { return true; }
  int width() const override { return picture_->w; }
  int height() const override { return picture_->h; }
  void beginFrame() override {}
  void endFrame() override {
    SDL_RenderFlush(renderer_);
    SDL_Surface* shown = SDL_GetWindowSurface(window_);  // a new one after a resize
    if (!shown) return;
    const Letterbox lb = letterbox({float(shown->w), float(shown->h)}, {float(width()), float(height())});
    SDL_Rect to{int(std::lround(lb.offset.x)), int(std::lround(lb.offset.y)),
                int(std::lround(float(width()) * lb.scale)), int(std::lround(float(height()) * lb.scale))};
    if (to.w != shown->w || to.h != shown->h) SDL_FillRect(shown, nullptr, SDL_MapRGB(shown->format, 0, 0, 0));
    if (to.w == width() && to.h == height()) SDL_BlitSurface(picture_, nullptr, shown, &to);
    else if (shown->format->format == picture_->format->format) SDL_SoftStretchLinear(picture_, nullptr, shown, &to);
    else SDL_BlitScaled(picture_, nullptr, shown, &to);
    SDL_UpdateWindowSurface(window_);
  }
  bool readFrame(RgbaImage& out) override { return readRenderer(renderer_, width(), height(), out); }

 private:
  bool videoInit_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Surface* picture_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

}  // namespace

std::unique_ptr<RenderBackend> createOffscreenBackend(int width, int height, std::string* error) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, kFrameFormat);
  if (!s) {
    if (error) *error = std::string("offscreen surface: ") + SDL_GetError();
    return nullptr;
  }
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
  if (!r) {
    if (error) *error = std::string("software renderer: ") + SDL_GetError();
    SDL_FreeSurface(s);
    return nullptr;
  }
  return std::make_unique<OffscreenBackend>(s, r);
}

std::unique_ptr<RenderBackend> createWindowBackend(const WindowOptions& opt, std::string* error) {
  std::string err;
#ifdef __EMSCRIPTEN__
  const bool gpu = true;  // the page's canvas is WebGL
#else
  const bool gpu = opt.gpu;
#endif
  if (!gpu) {
    auto b = std::make_unique<SoftWindowBackend>();
    if (b->open(opt, err)) return b;
  } else {
    auto b = std::make_unique<WindowBackend>();
    if (b->open(opt, err)) return b;
  }
  if (error) *error = err;
  return nullptr;
}

Letterbox letterbox(Vec2 win, Vec2 logical) {
  Letterbox lb;
  if (logical.x <= 0 || logical.y <= 0 || win.x <= 0 || win.y <= 0) return lb;
  lb.scale = std::min(win.x / logical.x, win.y / logical.y);
  lb.offset = {(win.x - logical.x * lb.scale) * 0.5f, (win.y - logical.y * lb.scale) * 0.5f};
  return lb;
}

Vec2 windowToLogical(Vec2 p, Vec2 win, Vec2 logical) {
  const Letterbox lb = letterbox(win, logical);
  return (p - lb.offset) / lb.scale;
}

Vec2 windowToLogical(const RenderBackend& b, Vec2 p) {
  SDL_Window* w = b.window();
  if (!w) return p;
  int ww = 0, wh = 0;
  SDL_GetWindowSize(w, &ww, &wh);
  return windowToLogical(p, {float(ww), float(wh)}, {float(b.width()), float(b.height())});
}

}  // namespace eng
