#include "engine/render/texture_cache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstdint>
#include <cstdlib>
#include <vector>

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

namespace {

// Linear filtering mixes the colour of fully transparent pixels into the visible edge next to them. Generated
// art leaves those pixels black, which shows as a dark fringe round every scaled sprite. Each transparent pixel
// next to a visible one takes the mean colour of its visible neighbours (its alpha stays 0). Surface: RGBA32.
void bleedEdges(SDL_Surface* s) {
  const int w = s->w, h = s->h, pitch = s->pitch;
  auto* px = static_cast<std::uint8_t*>(s->pixels);
  std::vector<std::uint8_t> src(px, px + size_t(pitch) * size_t(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint8_t* p = &src[size_t(y) * size_t(pitch) + size_t(x) * 4];
      if (p[3] != 0) continue;
      int r = 0, g = 0, b = 0, n = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
          const std::uint8_t* q = &src[size_t(ny) * size_t(pitch) + size_t(nx) * 4];
          if (q[3] == 0) continue;
          r += q[0];
          g += q[1];
          b += q[2];
          ++n;
        }
      if (n == 0) continue;
      std::uint8_t* o = px + size_t(y) * size_t(pitch) + size_t(x) * 4;
      o[0] = std::uint8_t(r / n);
      o[1] = std::uint8_t(g / n);
      o[2] = std::uint8_t(b / n);
    }
}

}  // namespace

Texture TextureCache::upload(SDL_Surface* in) {
  Texture t;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(in, SDL_PIXELFORMAT_RGBA32, 0);
  if (!s) return t;
  bleedEdges(s);
  t.sdl = SDL_CreateTextureFromSurface(renderer_, s);
  SDL_FreeSurface(s);
  if (!t.sdl) return t;
  t.width = in->w;
  t.height = in->h;
  // Straight (not premultiplied) alpha throughout: the art generator writes un-premultiplied PNGs.
  SDL_SetTextureBlendMode(t.sdl, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t.sdl, SDL_ScaleModeLinear);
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
