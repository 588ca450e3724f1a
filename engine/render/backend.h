#pragma once
// Where a frame is drawn. Every backend draws through an SDL_Renderer with the same code, so the window and
// the offscreen picture match:
//  - offscreen: SDL's software renderer on a surface in memory. Needs no video driver and no display at all;
//  - window (the desktop's default): the offscreen picture, copied into the window's surface after each frame,
//    letterboxed and scaled to the window. No GPU context: the window shows its first picture in
//    milliseconds, and the picture is the headless one to the pixel;
//  - GPU window (the browser, or asked for): SDL's accelerated renderer with a logical (portrait) size; the
//    frame is drawn into a texture of exactly that size and scaled to the window with letterboxing, which
//    also keeps the last frame readable after present.
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/image.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace eng {

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual SDL_Renderer* sdl() const = 0;
  // Logical size of the picture in pixels.
  virtual int width() const = 0;
  virtual int height() const = 0;
  // Bracket one frame: drawing happens between the two calls. endFrame shows the frame (window only).
  virtual void beginFrame() = 0;
  virtual void endFrame() = 0;
  // The most recently drawn frame at logical size. False if it cannot be read.
  virtual bool readFrame(RgbaImage& out) = 0;
  virtual SDL_Window* window() const { return nullptr; }
  // The picture's own pixels when the renderer draws into memory (ARGB8888), for drawing on the CPU; else null.
  virtual SDL_Surface* pictureSurface() const { return nullptr; }
  // Whether SDL reports the window's mouse and finger positions in window pixels (0..1 of the window for
  // fingers) rather than mapped onto the picture: true when no SDL renderer of the window maps them.
  virtual bool eventsInWindowPixels() const { return false; }
};

struct WindowOptions {
  std::string title = "Game";
  int logicalWidth = 540;
  int logicalHeight = 960;
  int windowWidth = 540;  // initial size of the window
  int windowHeight = 960;
  bool resizable = true;
  bool vsync = false;  // the app paces frames itself
  bool gpu = false;    // SDL's accelerated renderer instead of the software picture (always so in the browser)
};

// Null and a message in error when the video subsystem, window or renderer cannot be created.
std::unique_ptr<RenderBackend> createWindowBackend(const WindowOptions& opt, std::string* error = nullptr);
// Null and a message only when memory for the surface cannot be had.
std::unique_ptr<RenderBackend> createOffscreenBackend(int width, int height, std::string* error = nullptr);

// Letterbox of a logical picture in a window, as SDL_RenderSetLogicalSize places it: uniform scale, centred.
struct Letterbox {
  float scale = 1;
  Vec2 offset;  // window pixels of the picture's top-left corner
};
Letterbox letterbox(Vec2 windowSize, Vec2 logicalSize);
// Window pixel -> logical pixel through the letterbox (may lie outside the picture, in the bars).
Vec2 windowToLogical(Vec2 windowPoint, Vec2 windowSize, Vec2 logicalSize);
// The same for the backend's current window size; the identity for offscreen.
// Note: SDL already rewrites mouse and touch *event* coordinates into logical pixels once a logical size is set;
// this is for raw window coordinates (SDL_GetMouseState, window events).
Vec2 windowToLogical(const RenderBackend& b, Vec2 windowPoint);

}  // namespace eng
