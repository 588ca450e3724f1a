#include "engine/render/texture_cache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/render/image.h"
#include "engine/resources/resources.h"

namespace eng {

TextureCache::~TextureCache() { clear(); }

void TextureCache::clear() {
  for (auto& [p, t] : byPath_)
    if (t.sdl) SDL_DestroyTexture(t.sdl);
  for (auto& [p, t] : made_)
    if (t.sdl) SDL_DestroyTexture(t.sdl);
  byPath_.clear();
  made_.clear();
}

Texture TextureCache::upload(SDL_Surface* s) {
  Texture t;
  t.sdl = SDL_CreateTextureFromSurface(renderer_, s);
  if (!t.sdl) return t;
  t.width = s->w;
  t.height = s->h;
  // Straight (not premultiplied) alpha throughout: the art generator writes un-premultiplied PNGs.
  SDL_SetTextureBlendMode(t.sdl, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t.sdl, getenv("NEAREST") ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  return t;
}

Texture TextureCache::get(const Resources& res, std::string_view path) {
  if (path.empty()) return {};
  if (auto m = made_.find(std::string(path)); m != made_.end()) return m->second;
  // Keyed by the full file name, so a change of resource root is seen.
  std::string key = res.root() + "/" + std::string(path);
  if (auto it = byPath_.find(key); it != byPath_.end()) return it->second;
  Texture t;
  const std::string file = res.findFile(path, ".png");  // warns once when missing: misses are cached below
  if (!file.empty()) {
    if (SDL_Surface* s = IMG_Load(file.c_str())) {
      t = upload(s);
      SDL_FreeSurface(s);
      if (!t) log::warn("cannot upload texture " + file + ": " + SDL_GetError());
    } else {
      log::warn("cannot read texture " + file + ": " + IMG_GetError());
    }
  }
  byPath_.emplace(std::move(key), t);
  return t;
}

bool TextureCache::put(std::string_view path, const RgbaImage& img) {
  if (img.empty()) return false;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(img.data()), img.width(),
                                                      img.height(), 32, img.pitch(), SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  Texture t = upload(s);
  SDL_FreeSurface(s);
  if (!t) return false;
  auto& slot = made_[std::string(path)];
  if (slot.sdl) SDL_DestroyTexture(slot.sdl);
  slot = t;
  return true;
}

}  // namespace eng
