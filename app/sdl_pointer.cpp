#include "app/sdl_pointer.h"


namespace app {

void SdlPointer::handle(const SDL_Event& ev) {
  switch (ev.type) {
    case SDL_MOUSEBUTTONDOWN:
      // Mouse events synthesised from touches are ignored: the finger is read directly.
      if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT || fingerDown_) break;
      mouseDown_ = pressed_ = latched_ = true;
      pos_ = mouse(float(ev.button.x), float(ev.button.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
      mouseDown_ = pressed_ = false;
      pos_ = mouse(float(ev.button.x), float(ev.button.y));
      break;
    case SDL_MOUSEMOTION:
      if (ev.motion.which == SDL_TOUCH_MOUSEID || fingerDown_) break;
      pos_ = mouse(float(ev.motion.x), float(ev.motion.y));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (ev.type == SDL_FINGERDOWN) {
        if (fingerDown_ || mouseDown_) break;  // only the first finger is the pointer
        fingerDown_ = pressed_ = latched_ = true;
        finger_ = ev.tfinger.fingerId;
      } else if (!fingerDown_ || ev.tfinger.fingerId != finger_) {
        break;
      }
      pos_ = finger(ev.tfinger.x, ev.tfinger.y);
      if (ev.type == SDL_FINGERUP) fingerDown_ = pressed_ = false;
      break;
    }
    default: break;
  }
}

eng::Vec2 SdlPointer::finger(float x, float y) const {
  // With a logical size set on its renderer, SDL already normalises finger positions to the letterboxed picture.
  if (!map_.toPicture || !map_.windowSize) return {x * float(w_), y * float(h_)};
  const eng::Vec2 size = map_.windowSize();
  return map_.toPicture({x * size.x, y * size.y});
}

void SdlPointer::cancel() { pressed_ = fingerDown_ = mouseDown_ = latched_ = false; }

eng::PointerSample SdlPointer::sample(long long) {
  eng::PointerSample s{pressed_ || latched_, pos_};
  latched_ = false;
  return s;
}

}  // namespace app
