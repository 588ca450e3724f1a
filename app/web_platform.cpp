#include "app/web_platform.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace app::web {
namespace {

bool gCommitted = true;  // the store's first open may have moved a damaged file aside: copy once at start
sqlite3_vfs gWatch;
int (*gBaseDelete)(sqlite3_vfs*, const char*, int) = nullptr;
std::function<void(bool)> gOnHidden;
std::function<std::string()> gReport;
std::function<bool()> gFrame;

int deleteAndNote(sqlite3_vfs* vfs, const char* path, int syncDir) {
  gCommitted = true;
  return gBaseDelete(vfs, path, syncDir);
}

// The page's sound stops with the frames. The app's pause holds the mixer; this also stops the browser asking for
// (silent) blocks in a hidden tab.
// clang-format off
EM_JS(void, suspendSound, (int suspend), {
  const ctx = Module.SDL2 && Module.SDL2.audioContext;
  if (ctx) suspend ? ctx.suspend() : ctx.resume();
});
// clang-format on

EM_BOOL visibilityChanged(int, const EmscriptenVisibilityChangeEvent* ev, void*) {
  suspendSound(ev->hidden);
  if (gOnHidden) gOnHidden(ev->hidden != 0);
  return EM_FALSE;
}

// clang-format off
EM_JS(void, shareInPage, (const char* text, const char* link, const std::uint8_t* png, int size), {
  const picture = HEAPU8.slice(png, png + size);
  if (typeof rsShare === 'function') rsShare(UTF8ToString(text), UTF8ToString(link), picture);
  else console.warn('share: this page has no rsShare()');
});
// clang-format on

void frameStep() {
  if (!gFrame()) emscripten_cancel_main_loop();
  flushSavesIfCommitted();
}

}  // namespace

// clang-format off
EM_JS(void, syncSaveFolder, (), {
  // Module.rsSaves counts finished copies (the browser test waits on it before reloading).
  if (Module.rsSyncing) { Module.rsSyncAgain = true; return; }
  Module.rsSyncing = true;
  const done = function(err) {
    if (err) console.warn('save folder: cannot store it in IndexedDB (' + err + ')');
    if (Module.rsSyncAgain) { Module.rsSyncAgain = false; FS.syncfs(false, done); return; }
    Module.rsSyncing = false;
    Module.rsSaves = (Module.rsSaves || 0) + 1;
  };
  FS.syncfs(false, done);
});
// clang-format on

void watchSaveCommits() {
  sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
  if (!base || gBaseDelete) return;
  gWatch = *base;
  gWatch.zName = "rs-watch";
  gBaseDelete = base->xDelete;
  gWatch.xDelete = &deleteAndNote;
  sqlite3_vfs_register(&gWatch, 1);
}

void flushSaves() {
  gCommitted = false;
  syncSaveFolder();
}

void flushSavesIfCommitted() {
  if (gCommitted) flushSaves();
}

void onVisibility(std::function<void(bool)> onHidden) {
  gOnHidden = std::move(onHidden);
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, &visibilityChanged);
}

void PageShareSheet::share(std::string_view text, std::string_view link, std::string_view imagePath) {
  std::vector<std::uint8_t> png;
  if (!imagePath.empty()) {
    std::ifstream f{std::string(imagePath), std::ios::binary};
    if (f) png.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    else eng::log::warn("share: no image at " + std::string(imagePath));
  }
  shareInPage(std::string(text).c_str(), std::string(link).c_str(), png.data(), int(png.size()));
}

void setReport(std::function<std::string()> report) { gReport = std::move(report); }

void runFrameLoop(std::function<bool()> frame) {
  gFrame = std::move(frame);
  // 0 frames per second: one call per animation frame, at the display's rate.
  emscripten_set_main_loop(&frameStep, 0, EM_TRUE);
  std::abort();  // not reached: the loop above unwinds main() and the browser takes over
}

}  // namespace app::web

// The page (and its test) read the game's state through this: a JSON text; free it with rs_free().
extern "C" EMSCRIPTEN_KEEPALIVE char* rs_report() {
  const std::string text = app::web::gReport ? app::web::gReport() : std::string("{}");
  char* out = static_cast<char*>(std::malloc(text.size() + 1));
  if (out) std::memcpy(out, text.c_str(), text.size() + 1);
  return out;
}

extern "C" EMSCRIPTEN_KEEPALIVE void rs_free(char* p) { std::free(p); }
