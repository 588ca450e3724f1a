#include "engine/render/image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/core/log.h"

namespace eng {

bool RgbaImage::savePng(const std::string& path) const {
  if (empty()) {
    log::warn("cannot save an empty picture to " + path);
    return false;
  }
  // SDL wants a non-const pointer but only reads through it here.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(data()), w_, h_, 32, pitch(),
                                                      SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    log::warn(std::string("cannot wrap picture for PNG: ") + SDL_GetError());
    return false;
  }
  const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  if (!ok) log::warn("cannot write PNG " + path + ": " + IMG_GetError());
  SDL_FreeSurface(s);
  return ok;
}

bool RgbaImage::loadPng(const std::string& path, RgbaImage& out) {
  SDL_Surface* raw = IMG_Load(path.c_str());
  if (!raw) {
    log::warn("cannot read picture " + path + ": " + IMG_GetError());
    return false;
  }
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  if (!s) {
    log::warn("cannot convert picture " + path + ": " + SDL_GetError());
    return false;
  }
  RgbaImage img(s->w, s->h);
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y)
    std::memcpy(img.data() + size_t(y) * size_t(img.pitch()),
                static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch, size_t(img.pitch()));
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
  out = std::move(img);
  return true;
}

}  // namespace eng
