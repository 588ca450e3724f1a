#pragma once
// Textures by resource path ("sprite/Coin" -> <resource root>/sprite/Coin.png), loaded once per renderer.
// A missing or unreadable file gives a null texture (the renderer then draws nothing) and one warning per path.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/image.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace eng {

class Resources;
class RgbaImage;

struct Texture {
  SDL_Texture* sdl = nullptr;
  int width = 0, height = 0;
  bool opaque = false;  // every pixel fully opaque (known for the software renderer only)
  explicit operator bool() const { return sdl != nullptr; }
};

class TextureCache {
 public:
  explicit TextureCache(SDL_Renderer* r);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // Empty path: no texture, silently (a plain coloured shape).
  Texture get(const Resources& res, std::string_view path);
  // A picture made at run time (captions, the share image) under a path of its own; replaces any earlier one.
  bool put(std::string_view path, const RgbaImage& img);
  void clear();
  size_t size() const { return byPath_.size(); }

  // SDL's software renderer draws colour-modulated, scaled and turned textures through slow generic paths, so
  // for it the cache keeps a CPU copy of every texture's pixels and offers the fast alternatives below.
  bool software() const { return software_; }
  // The RGBA32 pixels of a texture of this cache; null unless software().
  const SDL_Surface* pixels(const Texture& t) const;
  // How a texture is to be shown: its modulation, its size on screen in pixels, and whether it is mirrored.
  struct Look {
    Rgba8 mod{255, 255, 255, 255};
    int width = 0, height = 0;
    bool flipX = false, flipY = false;
    bool operator==(const Look&) const = default;
  };
  // A copy of t already resized, mirrored and modulated as `look` asks, to be drawn 1:1 and unmodulated.
  // Made only once the same look has been asked for a few times (a steady layer, not a fade or a zoom), and
  // only for software(); otherwise t itself, to be drawn as usual. A look that is t as it is gives t.
  Texture baked(const Texture& t, const Look& look);
  // A streaming ARGB8888 texture at least w x h, blending, for pictures made on the CPU. Null on failure.
  Texture scratch(int w, int h);

 private:
  struct Variants {
    std::vector<std::pair<Look, int>> asked;          // recent looks and how often each was asked for
    std::vector<std::pair<Look, SDL_Texture*>> made;  // oldest first
  };
  Texture upload(SDL_Surface* s);
  void forget(SDL_Texture* t);  // frees what belongs to a texture being destroyed
  SDL_Renderer* renderer_;
  bool software_ = false;
  std::unordered_map<SDL_Texture*, SDL_Surface*> cpu_;
  std::unordered_map<SDL_Texture*, Variants> variants_;
  Texture scratch_;
  std::unordered_map<std::string, Texture> byPath_;  // misses are kept too, so each warns once
  std::unordered_map<std::string, Texture> made_;
};

}  // namespace eng
