#pragma once
// Textures by resource path ("sprite/Coin" -> <resource root>/sprite/Coin.png), loaded once per renderer.
// A missing or unreadable file gives a null texture (the renderer then draws nothing) and one warning per path.
#include <string>
#include <string_view>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace eng {

class Resources;
class RgbaImage;

struct Texture {
  SDL_Texture* sdl = nullptr;
  int width = 0, height = 0;
  explicit operator bool() const { return sdl != nullptr; }
};

class TextureCache {
 public:
  explicit TextureCache(SDL_Renderer* r) : renderer_(r) {}
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // Empty path: no texture, silently (a plain coloured shape).
  Texture get(const Resources& res, std::string_view path);
  // A picture made at run time (captions, the share image) under a path of its own; replaces any earlier one.
  bool put(std::string_view path, const RgbaImage& img);
  void clear();
  size_t size() const { return byPath_.size(); }

 private:
  Texture upload(SDL_Surface* s);
  SDL_Renderer* renderer_;
  std::unordered_map<std::string, Texture> byPath_;  // misses are kept too, so each warns once
  std::unordered_map<std::string, Texture> made_;
};

}  // namespace eng
