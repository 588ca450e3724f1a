#pragma once
// The page's side of the program (emscripten builds only): the browser's frame loop, the save folder kept in
// IndexedDB, the tab's visibility, and a JSON report the page can ask for.
#include <functional>
#include <string>
#include <string_view>

#include "engine/services/share_sheet.h"

namespace app::web {

// The save folder, mounted on IndexedDB and read back by the page's start-up code before main() runs.
inline constexpr const char* kSaveDir = "/save";

// Notes every commit of the save store (before the store is opened), so the folder can be copied to IndexedDB
// after it. A commit in SQLite's rollback-journal mode is the deletion of the journal.
void watchSaveCommits();
// Copies the save folder to IndexedDB now. The copy is asynchronous; one runs at a time, and a request while one
// runs makes another copy after it, so the last state always gets stored.
void flushSaves();
// flushSaves() if a commit happened since the last copy.
void flushSavesIfCommitted();

// `onHidden(true)` when the tab is hidden (the browser stops animation frames then, so this is the moment to
// pause and save), `onHidden(false)` when it shows again.
void onVisibility(std::function<void(bool hidden)> onHidden);

// What `rs_report()` returns to the page (the same JSON as --report).
void setReport(std::function<std::string()> report);

// Sharing in a browser: the page (index.html, rsShare) opens the system's share sheet with the picture and the
// text where the browser has one (a phone's), and elsewhere downloads the picture and copies the text. Nothing is
// kept in the save folder, which the browser stores for good.
class PageShareSheet final : public eng::ShareSheet {
 public:
  void share(std::string_view text, std::string_view link, std::string_view imagePath) override;
};

// Hands the frame loop to the browser: `frame` runs once per animation frame until it returns false.
// Does not return.
[[noreturn]] void runFrameLoop(std::function<bool()> frame);

}  // namespace app::web
