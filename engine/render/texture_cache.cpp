#include "engine/render/texture_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/bake.h"
#include "engine/render/image.h"
#include "engine/render/texture_file.h"
#include "engine/resources/resources.h"

namespace eng {

TextureCache::TextureCache(SDL_Renderer* r) : renderer_(r) {
  SDL_RendererInfo info{};
  software_ = r && SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

TextureCache::~TextureCache() { clear(); }

void TextureCache::destroyMade(SDL_Texture* t) {
  cpu_.erase(t);
  runs_.erase(t);
  SDL_DestroyTexture(t);
}

void TextureCache::forget(SDL_Texture* t) {
  cpu_.erase(t);
  runs_.erase(t);
  if (auto it = variants_.find(t); it != variants_.end()) {
    for (const Made& m : it->second.made) destroyMade(m.tex);
    variants_.erase(it);
  }
}

void TextureCache::endFrame() {
  ++frame_;
  // Two seconds unused: a layer that shows again is baked again after a few frames.
  constexpr long long kUnused = 120, kEvery = 30;
  if (frame_ % kEvery != 0) return;
  for (auto& [t, vs] : variants_)
    std::erase_if(vs.made, [&](const Made& m) {
      if (frame_ - m.used <= kUnused) return false;
      destroyMade(m.tex);
      return true;
    });
}

const TextureCache::Runs* TextureCache::runs(const Texture& t) {
  const Texels px = pixels(t);
  if (!px || px.width > 65535) return nullptr;
  auto [it, made] = runs_.try_emplace(t.sdl);
  Runs& r = it->second;
  if (!made) return &r;
  // Clear gaps this short are blended through: a run costs more than a few clear pixels.
  constexpr int kGap = 4;
  r.row.reserve(size_t(px.height) + 1);
  for (int y = 0; y < px.height; ++y) {
    r.row.push_back(std::uint32_t(r.x.size()));
    const std::uint32_t* row = px.px + size_t(y) * size_t(px.stride);
    int x = 0;
    while (x < px.width) {
      while (x < px.width && (row[x] >> 24) == 0) ++x;
      if (x == px.width) break;
      const int x0 = x;
      int end = x;  // one past the last visible pixel so far
      while (x < px.width) {
        if ((row[x] >> 24) != 0) end = ++x;
        else if (x - end < kGap) ++x;
        else break;
      }
      r.x.push_back(std::uint16_t(x0));
      r.x.push_back(std::uint16_t(end));
      x = end;
    }
  }
  r.row.push_back(std::uint32_t(r.x.size()));
  return &r;
}

void TextureCache::clear() {
  for (auto& [p, t] : byPath_)
    if (t.sdl) {
      forget(t.sdl);
      SDL_DestroyTexture(t.sdl);
    }
  for (auto& [p, t] : made_)
    if (t.sdl) {
      forget(t.sdl);
      SDL_DestroyTexture(t.sdl);
    }
  byPath_.clear();
  made_.clear();
  if (scratch_.sdl) SDL_DestroyTexture(scratch_.sdl);
  scratch_ = {};
}

TextureCache::Texels TextureCache::pixels(const Texture& t) const {
  auto it = cpu_.find(t.sdl);
  return it == cpu_.end() ? Texels{} : it->second;
}

template <class Fill>
SDL_Texture* TextureCache::makeSoftware(int w, int h, Fill&& fill) {
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
  if (!t) return nullptr;
  void* px = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(t, nullptr, &px, &pitch) != 0) {
    SDL_DestroyTexture(t);
    return nullptr;
  }
  fill(static_cast<std::uint32_t*>(px), pitch / 4);
  SDL_UnlockTexture(t);
  // The software renderer locks a streaming texture of its own format by handing out the surface it draws
  // from, so this memory stays the texture's pixels for its whole life and can be read on the CPU.
  cpu_[t] = {static_cast<const std::uint32_t*>(px), w, h, pitch / 4};
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return t;
}


Texture TextureCache::baked(const Texture& t, const Look& look) {
  if (!software_ || !t.sdl) return t;
  if (look.mod == Rgba8{255, 255, 255, 255} && look.width == t.width && look.height == t.height && !look.flipX &&
      !look.flipY)
    return t;
  constexpr int kMaxSide = 4096;
  if (look.width <= 0 || look.height <= 0 || look.width > kMaxSide || look.height > kMaxSide) return t;
  const Texels src = pixels(t);
  if (!src) return t;
  Variants& vs = variants_[t.sdl];
  for (Made& m : vs.made)
    if (m.look == look) {
      m.used = frame_;
      return {m.tex, look.width, look.height};
    }
  // Baking costs a pass over the picture: worth it only for a look that stays.
  constexpr int kSteady = 3;
  constexpr size_t kAsked = 8, kKept = 4;
  auto it = std::find_if(vs.asked.begin(), vs.asked.end(), [&](const auto& a) { return a.first == look; });
  if (it == vs.asked.end()) {
    if (vs.asked.size() >= kAsked) vs.asked.erase(vs.asked.begin());
    vs.asked.emplace_back(look, 1);
    return t;
  }
  if (++it->second < kSteady) return t;
  vs.asked.erase(it);
  SDL_Texture* made = makeSoftware(look.width, look.height, [&](std::uint32_t* px, int stride) {
    bakeLook(src, px, stride, look);
  });
  if (!made) return t;
  if (vs.made.size() >= kKept) {
    destroyMade(vs.made.front().tex);
    vs.made.erase(vs.made.begin());
  }
  vs.made.push_back({look, made, frame_});
  return {made, look.width, look.height};
}

Texture TextureCache::scratch(int w, int h) {
  if (scratch_.sdl && scratch_.width >= w && scratch_.height >= h) return scratch_;
  if (scratch_.sdl) SDL_DestroyTexture(scratch_.sdl);
  scratch_ = {};
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
  if (!t) return {};
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  scratch_ = {t, w, h};
  return scratch_;
}

namespace {

// A texture's pixels ready for upload. `opaque` is known (1 or 0) when a converted file says so, else -1.
struct Picture {
  SDL_Surface* surface = nullptr;
  int opaque = -1;
};

// The pixels of <base>.png, from its converted file when the folder has them (`converted`) and that one is
// present, not older than the PNG and sound; else from the PNG, with a warning for the converted file that
// should have served. Null and a warning when neither gives them. Safe on any thread.
Picture loadPicture(const std::string& base, bool converted) {
  namespace fs = std::filesystem;
  const std::string png = base + ".png";
  std::error_code ec;
  const bool hasPng = fs::is_regular_file(png, ec);
  if (converted) {
    const std::string tex = base + texfile::kExt;
    std::string problem;
    if (!fs::is_regular_file(tex, ec)) {
      problem = "is missing";
    } else if (hasPng && fs::last_write_time(tex, ec) < fs::last_write_time(png, ec)) {
      problem = "is older than its PNG";
    } else {
      texfile::Decoded d = texfile::read(tex);
      if (d.surface) return {d.surface, d.opaque ? 1 : 0};
      problem = "cannot be used: " + d.error;
    }
    log::warn("converted texture " + tex + " " + problem +
              (hasPng ? "; loading the PNG instead" : ", and there is no PNG either"));
    if (!hasPng) return {};
  }
  if (!hasPng) {
    log::warn("resource not found: " + png);
    return {};
  }
  SDL_Surface* decoded = IMG_Load(png.c_str());
  if (!decoded) {
    log::warn("cannot read texture " + png + ": " + IMG_GetError());
    return {};
  }
  Picture p{texfile::prepare(decoded), -1};
  SDL_FreeSurface(decoded);
  if (!p.surface) log::warn("cannot convert texture " + png + ": " + SDL_GetError());
  return p;
}

}  // namespace

bool TextureCache::converted(const Resources& res) {
#ifdef __EMSCRIPTEN__
  (void)res;
  return false;  // the page's bundle carries the PNGs only
#else
  if (convertedRoot_ != res.root()) {
    convertedRoot_ = res.root();
    std::error_code ec;
    converted_ = std::filesystem::is_regular_file(convertedRoot_ + "/" + texfile::kStampFile, ec);
  }
  return converted_;
#endif
}

Texture TextureCache::upload(SDL_Surface* in) { return uploadPrepared(texfile::prepare(in)); }

Texture TextureCache::uploadPrepared(SDL_Surface* s, int opaque) {
  Texture t;
  if (!s) return t;
  if (software_) {
    t.sdl = makeSoftware(s->w, s->h, [&](std::uint32_t* px, int stride) {
      for (int y = 0; y < s->h; ++y)
        std::memcpy(px + size_t(y) * size_t(stride),
                    static_cast<const std::uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch), size_t(s->w) * 4);
    });
    // An opaque picture (a sky) may then be copied without blending, several times faster.
    t.opaque = opaque != 0;
    for (int y = 0; y < s->h && t.opaque && opaque < 0; ++y) {
      const auto* row = static_cast<const std::uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch);
      for (int x = 0; x < s->w; ++x)
        if (row[x * 4 + 3] != 255) {
          t.opaque = false;
          break;
        }
    }
  } else {
    t.sdl = SDL_CreateTextureFromSurface(renderer_, s);
  }
  t.width = s->w;
  t.height = s->h;
  SDL_FreeSurface(s);
  if (!t.sdl) return {};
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
  // Warns once when missing or unreadable: misses are cached below.
  if (const Picture p = loadPicture(key, converted(res)); p.surface) {
    t = uploadPrepared(p.surface, p.opaque);
    if (!t) log::warn("cannot upload texture " + key + ": " + SDL_GetError());
  }
  byPath_.emplace(std::move(key), t);
  return t;
}

void TextureCache::prefetch(const Resources& res, const std::vector<std::string_view>& paths) {
  struct Job {
    std::string key;
    Picture picture;
  };
  std::vector<Job> jobs;
  for (std::string_view path : paths) {
    if (path.empty() || made_.count(std::string(path))) continue;
    std::string key = res.root() + "/" + std::string(path);
    if (byPath_.count(key) || std::any_of(jobs.begin(), jobs.end(), [&](const Job& j) { return j.key == key; }))
      continue;
    jobs.push_back({std::move(key), {}});
  }
  if (jobs.size() < 2) return;  // nothing to do side by side: get() loads it
  // The loader's one-time set-up, here rather than racing on the threads.
  IMG_Init(IMG_INIT_PNG);
  const bool conv = converted(res);
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i; (i = next.fetch_add(1)) < jobs.size();) jobs[i].picture = loadPicture(jobs[i].key, conv);
  };
#ifdef __EMSCRIPTEN__
  const size_t helpers = 0;  // the page is built without threads
#else
  const size_t helpers = std::min<size_t>(jobs.size() - 1, 3);
#endif
  std::vector<std::thread> threads;
  for (size_t i = 0; i < helpers; ++i) threads.emplace_back(work);
  work();
  for (std::thread& t : threads) t.join();
  for (Job& j : jobs) {
    Texture t;
    if (j.picture.surface) {  // a miss was reported by loadPicture
      t = uploadPrepared(j.picture.surface, j.picture.opaque);
      if (!t) log::warn("cannot upload texture " + j.key + ": " + SDL_GetError());
    }
    byPath_.emplace(std::move(j.key), t);
  }
}

bool TextureCache::put(std::string_view path, const RgbaImage& img) {
  if (img.empty()) return false;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(img.data()), img.width(), img.height(),
                                                      32, img.pitch(), SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  Texture t = upload(s);
  SDL_FreeSurface(s);
  if (!t) return false;
  auto& slot = made_[std::string(path)];
  if (slot.sdl) {
    forget(slot.sdl);
    SDL_DestroyTexture(slot.sdl);
  }
  slot = t;
  return true;
}

}  // namespace eng
