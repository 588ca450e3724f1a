#include "engine/services/share_sheet.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/log.h"

namespace eng {

namespace fs = std::filesystem;

LocalShareSheet::LocalShareSheet(Engine& e, std::string dataFolder) : engine_(e), data_(std::move(dataFolder)) {
  ServiceHost& h = ServiceHost::of(e);
  h.add(this);
  host_ = &h;
}

LocalShareSheet::~LocalShareSheet() {
  if (ServiceHost* h = host_.get()) h->remove(this);
}

std::string LocalShareSheet::folder() const { return (fs::path(data_.empty() ? "." : data_) / "shared").string(); }

void LocalShareSheet::share(std::string_view text, std::string_view link, std::string_view imagePath) {
  last_ = {};
  if (text.empty() && link.empty() && imagePath.empty()) {
    log::info("share: nothing to share");
    return;
  }
  std::string body(text);
  if (!link.empty()) {
    if (!body.empty() && body.back() != '\n') body += '\n';
    body += link;
  }
  last_.text = body;

  bool imageLost = false;
  std::error_code ec;
  const fs::path dir = folder();
  fs::create_directories(dir, ec);
  if (ec) {
    log::warn("share: cannot create " + dir.string() + ": " + ec.message());
  } else {
    // Never overwrite an earlier share, also not one from an earlier run.
    int n = 1;
    auto name = [&](const char* ext) { return dir / ("share-" + std::to_string(n) + ext); };
    while (fs::exists(name(".txt"), ec) || fs::exists(name(".png"), ec)) ++n;

    if (!imagePath.empty()) {
      const fs::path src{std::string(imagePath)};
      if (fs::is_regular_file(src, ec)) {
        fs::copy_file(src, name(".png"), fs::copy_options::overwrite_existing, ec);
        if (ec) {
          log::warn("share: cannot copy " + src.string() + ": " + ec.message());
          imageLost = true;
        } else {
          last_.imageFile = name(".png").string();
        }
      } else {
        log::warn("share: no image at " + src.string());
      }
    }
    std::ofstream out(name(".txt"), std::ios::binary);
    out << body;
    out.close();
    if (out) last_.textFile = name(".txt").string();
    else log::warn("share: cannot write " + name(".txt").string());
  }

  // The clipboard needs the video subsystem; without it the files are all there is.
  if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetClipboardText(body.c_str()) != 0)
    log::info(std::string("share: clipboard: ") + SDL_GetError());

  // The toast must not claim a save that did not happen: drawOverlay shows a cross then.
  last_.saved = !last_.textFile.empty() && !imageLost;
  ++count_;
  toast_ = true;
  toastAt_ = engine_.time().realtimeSinceStartup;
  if (last_.saved) log::info("share: saved " + last_.textFile);
  else log::warn("share: not saved");
}

void LocalShareSheet::tick(Engine& e, const Pointer&) {
  if (toast_ && e.time().realtimeSinceStartup - toastAt_ + 1e-6 >= kToastSeconds) toast_ = false;
}

void LocalShareSheet::drawOverlay(DrawContext& ctx) {
  const float W = float(ctx.width), H = float(ctx.height);
  const float t = float(engine_.time().realtimeSinceStartup - toastAt_);
  // Fade in and out over a fifth of a second each.
  const float a = clamp01(std::min(t, float(kToastSeconds) - t) / 0.2f);
  // Low in the picture, under the game's panels: higher up it hid the lower half of a menu's bottom button.
  const PixelRect box{0.12f * W, 0.9f * H, 0.76f * W, 0.07f * H};
  fillRect(ctx, box, {0.08f, 0.09f, 0.13f, 0.88f * a});
  const bool saved = last_.saved;
  if (saved && drawImageFit(ctx, "ui/share_done", {box.x + 8, box.y + 6, box.w - 16, box.h - 12}, a)) return;
  // A green tick without the caption image; a red cross when nothing was saved.
  const float cx = box.x + box.w * 0.5f, cy = box.y + box.h * 0.5f, s = box.h * 0.28f;
  SDL_BlendMode prev = SDL_BLENDMODE_NONE;
  SDL_GetRenderDrawBlendMode(ctx.sdl, &prev);
  SDL_SetRenderDrawBlendMode(ctx.sdl, SDL_BLENDMODE_BLEND);
  if (saved) SDL_SetRenderDrawColor(ctx.sdl, 120, 220, 140, Uint8(255 * a));
  else SDL_SetRenderDrawColor(ctx.sdl, 235, 80, 80, Uint8(255 * a));
  for (float d = -1.5f; d <= 1.5f; d += 0.5f) {
    if (saved) {
      SDL_RenderDrawLineF(ctx.sdl, cx - s, cy + d, cx - s * 0.3f, cy + s * 0.7f + d);
      SDL_RenderDrawLineF(ctx.sdl, cx - s * 0.3f, cy + s * 0.7f + d, cx + s, cy - s * 0.7f + d);
    } else {
      SDL_RenderDrawLineF(ctx.sdl, cx - s, cy - s + d, cx + s, cy + s + d);
      SDL_RenderDrawLineF(ctx.sdl, cx - s, cy + s + d, cx + s, cy - s + d);
    }
  }
  SDL_SetRenderDrawBlendMode(ctx.sdl, prev);
}

}  // namespace eng
