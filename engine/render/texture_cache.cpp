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

SDL_Texture* TextureCache::lockedSoftware(int w, int h, std::uint32_t*& px, int& stride) {
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
  if (!t) return nullptr;
  void* p = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(t, nullptr, &p, &pitch) != 0) {
    SDL_DestroyTexture(t);
    return nullptr;
  }
  px = static_cast<std::uint32_t*>(p);
  stride = pitch / 4;
  return t;
}

void TextureCache::unlockSoftware(SDL_Texture* t, const std::uint32_t* px, int w, int h, int stride) {
  SDL_UnlockTexture(t);
  // The software renderer locks a streaming texture of its own format by handing out the surface it draws
  // from, so this memory stays the texture's pixels for its whole life and can be read on the CPU.
  cpu_[t] = {px, w, h, stride};
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
}

template <class Fill>
SDL_Texture* TextureCache::makeSoftware(int w, int h, Fill&& fill) {
  std::uint32_t* px = nullptr;
  int stride = 0;
  SDL_Texture* t = lockedSoftware(w, h, px, stride);
  if (!t) return nullptr;
  fill(px, stride);
  unlockSoftware(t, px, w, h, stride);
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

void warnConverted(const std::string& base, bool hasPng, const std::string& problem) {
  log::warn("converted texture " + base + texfile::kExt + " " + problem +
            (hasPng ? "; loading the PNG instead" : ", and there is no PNG either"));
}

// The converted file of <base> read and checked (header and checksum; the rows are checked as they are
// decoded). False after a warning when it is missing, older than the PNG or damaged. Safe on any thread.
bool readConverted(const std::string& base, bool hasPng, std::vector<std::uint8_t>& bytes, texfile::Header& header) {
  namespace fs = std::filesystem;
  const std::string tex = base + texfile::kExt;
  std::error_code ec;
  std::string problem;
  if (!fs::is_regular_file(tex, ec)) {
    problem = "is missing";
  } else if (hasPng && fs::last_write_time(tex, ec) < fs::last_write_time(base + ".png", ec)) {
    problem = "is older than its PNG";
  } else if (std::string error;
             !texfile::readBytes(tex, bytes, error) || !texfile::check(bytes.data(), bytes.size(), header, error)) {
    problem = "cannot be used: " + error;
  } else {
    return true;
  }
  warnConverted(base, hasPng, problem);
  return false;
}

// The pixels of <base>.png; null and a warning when they cannot be had. Safe on any thread.
Picture loadPng(const std::string& base) {
  const std::string png = base + ".png";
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

bool hasPngFile(const std::string& base) {
  std::error_code ec;
  return std::filesystem::is_regular_file(base + ".png", ec);
}

// The pixels of <base>.png, from its converted file when the folder has them (`converted`) and that one can
// serve; else from the PNG. Null and a warning when neither gives them. Safe on any thread.
Picture loadPicture(const std::string& base, bool converted) {
  const bool hasPng = hasPngFile(base);
  if (converted) {
    std::vector<std::uint8_t> bytes;
    texfile::Header header;
    if (readConverted(base, hasPng, bytes, header)) {
      SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, header.width, header.height, 32, SDL_PIXELFORMAT_RGBA32);
      std::string error = SDL_GetError();
      if (s && texfile::decodeInto(bytes.data(), bytes.size(), header, static_cast<std::uint32_t*>(s->pixels),
                                   s->pitch / 4, error))
        return {s, header.opaque ? 1 : 0};
      if (s) SDL_FreeSurface(s);
      warnConverted(base, hasPng, "cannot be used: " + error);
    }
    if (!hasPng) return {};
  }
  if (!hasPng) {
    log::warn("resource not found: " + base + ".png");
    return {};
  }
  return loadPng(base);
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
  const int w = s->w, h = s->h;
  SDL_FreeSurface(s);
  if (!t.sdl) return {};
  const bool opaquePicture = t.opaque;
  t = finishUpload(t.sdl, w, h);
  t.opaque = opaquePicture;
  return t;
}

Texture TextureCache::finishUpload(SDL_Texture* tex, int w, int h) {
  // Straight (not premultiplied) alpha throughout: the art generator writes un-premultiplied PNGs.
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  Texture t;
  t.sdl = tex;
  t.width = w;
  t.height = h;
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
    Picture picture;                  // decoded, to be uploaded
    std::vector<std::uint8_t> bytes;  // or a checked converted file, to be decoded into `tex`
    texfile::Header header;
    SDL_Texture* tex = nullptr;
    std::uint32_t* px = nullptr;
    int stride = 0;
    std::string error;  // why decoding into `tex` failed
  };
  std::vector<Job> jobs;
  for (std::string_view path : paths) {
    if (path.empty() || made_.count(std::string(path))) continue;
    std::string key = res.root() + "/" + std::string(path);
    if (byPath_.count(key) || std::any_of(jobs.begin(), jobs.end(), [&](const Job& j) { return j.key == key; }))
      continue;
    jobs.emplace_back().key = std::move(key);
  }
  if (jobs.size() < 2) return;  // nothing to do side by side: get() loads it
  // The loader's one-time set-up, here rather than racing on the threads.
  IMG_Init(IMG_INIT_PNG);
  const bool conv = converted(res);
  // The software renderer's textures are plain memory: a converted file is decoded straight into its texture,
  // made on this thread between two rounds of the helpers, instead of into a picture copied over afterwards.
  const bool direct = conv && software_;
  auto onHelpers = [&](auto&& job) {
    std::atomic<size_t> next{0};
    auto work = [&] {
      for (size_t i; (i = next.fetch_add(1)) < jobs.size();) job(jobs[i]);
    };
#ifdef __EMSCRIPTEN__
    const size_t helpers = 0;  // the page is built without threads
#else
    const size_t helpers = std::min<size_t>(jobs.size() - 1, 3);
#endif
    std::vector<std::thread> threads;
    for (size_t i = 0; i < helpers; ++i)
      threads.emplace_back([&] {
        work();
#ifndef __EMSCRIPTEN__
        SDL_TLSCleanup();  // SDL keeps per-thread error text; a thread SDL did not start must free it itself
#endif
      });
    work();
    for (std::thread& t : threads) t.join();
  };
  onHelpers([&](Job& j) {
    if (!direct) {
      j.picture = loadPicture(j.key, conv);
      return;
    }
    const bool hasPng = hasPngFile(j.key);
    if (readConverted(j.key, hasPng, j.bytes, j.header)) return;
    if (hasPng) j.picture = loadPng(j.key);
  });
  if (direct) {
    for (Job& j : jobs)
      if (!j.bytes.empty()) j.tex = lockedSoftware(j.header.width, j.header.height, j.px, j.stride);
    onHelpers([&](Job& j) {
      if (j.tex && !texfile::decodeInto(j.bytes.data(), j.bytes.size(), j.header, j.px, j.stride, j.error))
        j.error = "cannot be used: " + j.error;
      j.bytes = {};
    });
  }
  for (Job& j : jobs) {
    Texture t;
    if (j.tex) {
      unlockSoftware(j.tex, j.px, j.header.width, j.header.height, j.stride);
      if (j.error.empty()) {
        t = finishUpload(j.tex, j.header.width, j.header.height);
        t.opaque = j.header.opaque;
      } else {
        forget(j.tex);
        SDL_DestroyTexture(j.tex);
        const bool hasPng = hasPngFile(j.key);
        warnConverted(j.key, hasPng, j.error);
        if (hasPng) j.picture = loadPng(j.key);
      }
    }
    if (j.picture.surface) {  // a miss was reported by the loading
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
