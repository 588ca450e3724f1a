#include "engine/render/image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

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
  // SDL_image does not see a write that fails (a full disk takes the file but not its bytes): the file is ours,
  // so its errors and its close are checked here. A picture that did not land whole is not left behind.
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    log::warn("cannot write PNG " + path + ": " + std::strerror(errno));
    SDL_FreeSurface(s);
    return false;
  }
  SDL_RWops* rw = SDL_RWFromFP(f, SDL_FALSE);
  bool ok = rw && IMG_SavePNG_RW(s, rw, 1) == 0;
  std::string why = ok ? "" : IMG_GetError();
  SDL_FreeSurface(s);
  if (ok && (std::fflush(f) != 0 || std::ferror(f))) {
    ok = false;
    why = std::strerror(errno);
  }
  if (std::fclose(f) != 0 && ok) {
    ok = false;
    why = std::strerror(errno);
  }
  if (!ok) {
    log::warn("cannot write PNG " + path + ": " + why);
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) std::filesystem::remove(path, ec);
  }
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
