#pragma once
// Textures by resource path ("sprite/Coin" -> <resource root>/sprite/Coin.png), loaded once per renderer, from
// the build's converted copy of the PNG where there is one (engine/render/texture_file.h).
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
  // Loads those of `paths` not loaded yet, decoding the files side by side on a few threads (a scene's first
  // frame asks for a dozen large pictures at once); get() then finds them. The textures are the ones get()
  // would have made.
  void prefetch(const Resources& res, const std::vector<std::string_view>& paths);
  // A picture made at run time (captions, the share image) under a path of its own; replaces any earlier one.
  bool put(std::string_view path, const RgbaImage& img);
  void clear();
  size_t size() const { return byPath_.size(); }

  // SDL's software renderer draws colour-modulated, scaled and turned textures through slow generic paths, so
  // for it the cache reads texture pixels on the CPU and offers the fast alternatives below.
  bool software() const { return software_; }
  // A texture's pixels as RGBA32 (red in the low byte of each word, alpha in the top one), `stride` words a row.
  struct Texels {
    const std::uint32_t* px = nullptr;
    int width = 0, height = 0, stride = 0;
    explicit operator bool() const { return px != nullptr; }
  };
  // The pixels of a texture of this cache; empty unless software(). They are the texture's own memory (the
  // software renderer keeps a streaming texture as a plain surface), not a second copy.
  Texels pixels(const Texture& t) const;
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
  // The columns of each row of a software texture that are not fully clear, as runs [x0, x1): `row[y]` ..
  // `row[y + 1]` index `x` in pairs. A star layer is mostly clear, and its clear pixels need no blending.
  struct Runs {
    std::vector<std::uint32_t> row;
    std::vector<std::uint16_t> x;
  };
  // Null unless software(); made on first use and kept with the texture.
  const Runs* runs(const Texture& t);
  // Called once a frame: baked copies not drawn for a while (a fade's steps, a panel gone) are let go.
  void endFrame();

 private:
  struct Made {
    Look look;
    SDL_Texture* tex;
    long long used;  // frame it was last drawn in
  };
  struct Variants {
    std::vector<std::pair<Look, int>> asked;  // recent looks and how often each was asked for
    std::vector<Made> made;                   // oldest first
  };
  void destroyMade(SDL_Texture* t);
  Texture upload(SDL_Surface* s);
  // Takes s, an RGBA32 surface made by texfile::prepare or read from a converted file. `opaque`: 1 or 0 when
  // known, -1 to find out.
  Texture uploadPrepared(SDL_Surface* s, int opaque = -1);
  // Whether the resource folder has converted textures (the converter's stamp), checked once per folder.
  bool converted(const Resources& res);
  // A streaming RGBA32 texture, blending, locked: `fill` writes its pixels. Null on failure.
  template <class Fill>
  SDL_Texture* makeSoftware(int w, int h, Fill&& fill);
  // makeSoftware in two halves, for pixels written elsewhere (on other threads) in between.
  SDL_Texture* lockedSoftware(int w, int h, std::uint32_t*& px, int& stride);
  void unlockSoftware(SDL_Texture* t, const std::uint32_t* px, int w, int h, int stride);
  // Blending and filtering as every loaded texture has them.
  Texture finishUpload(SDL_Texture* tex, int w, int h);
  void forget(SDL_Texture* t);  // frees what belongs to a texture being destroyed
  SDL_Renderer* renderer_;
  bool software_ = false;
  std::unordered_map<SDL_Texture*, Texels> cpu_;
  std::unordered_map<SDL_Texture*, Variants> variants_;
  std::unordered_map<SDL_Texture*, Runs> runs_;
  long long frame_ = 0;
  Texture scratch_;
  std::unordered_map<std::string, Texture> byPath_;  // misses are kept too, so each warns once
  std::unordered_map<std::string, Texture> made_;
#ifndef __EMSCRIPTEN__  // the page's bundle has no converted textures
  std::string convertedRoot_;
  bool converted_ = false;
#endif
};

}  // namespace eng
