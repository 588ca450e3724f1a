#pragma once
// The window's pointer: the mouse's left button and the first finger are one pointer.
#include <SDL.h>

#include <functional>

#include "engine/core/engine.h"
#include "engine/input/input.h"

namespace app {

class SdlPointer final : public eng::PointerSource {
 public:
  // Logical size of the picture, for mapping normalised touch positions through the letterbox.
  SdlPointer(int logicalW, int logicalH) : w_(logicalW), h_(logicalH) {}
  void handle(const SDL_Event& ev);
  // A press that went down and up between two frames still counts as pressed for one frame.
  eng::PointerSample sample(long long frame) override;
  // Focus lost, or the finger went away: the press ends cleanly.
  void cancel();
  // For a window SDL does not map onto the picture (no SDL renderer of its own): positions come in window
  // pixels (fingers in 0..1 of the window) and go through this, which maps window pixels onto the picture,
  // with the window's size in the same pixels.
  struct WindowMap {
    std::function<eng::Vec2(eng::Vec2)> toPicture;
    std::function<eng::Vec2()> windowSize;
  };
  void mapWindow(WindowMap m) { map_ = std::move(m); }

 private:
  eng::Vec2 mouse(float x, float y) const { return map_.toPicture ? map_.toPicture({x, y}) : eng::Vec2{x, y}; }
  eng::Vec2 finger(float x, float y) const;
  int w_, h_;
  WindowMap map_;
  bool pressed_ = false;
  bool latched_ = false;
  eng::Vec2 pos_{};
  SDL_FingerID finger_ = 0;
  bool fingerDown_ = false;
  bool mouseDown_ = false;
};

}  // namespace app
