#pragma once
// The window's pointer: the mouse's left button and the first finger are one pointer.
#include <SDL.h>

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

 private:
  int w_, h_;
  bool pressed_ = false;
  bool latched_ = false;
  eng::Vec2 pos_{};
  SDL_FingerID finger_ = 0;
  bool fingerDown_ = false;
  bool mouseDown_ = false;
};

}  // namespace app
