// Converts every PNG under a resource folder into the .tex beside it (engine/render/texture_file.h), removes the
// .tex files whose PNG is gone, and last writes the stamp that tells the game the folder has them.
//   texconv <res dir>
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/render/texture_file.h"

namespace fs = std::filesystem;

// Returns 2 for a bad argument, 1 when listing, converting or writing the stamp fails, and 0 on
// success.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: texconv <res dir>\n");
    return 2;
  }
  const fs::path root = argv[1];
  std::error_code ec;
  if (!fs::is_directory(root, ec)) {
    std::fprintf(stderr, "texconv: %s is not a folder\n", root.c_str());
    return 2;
  }
  // Until every file is done the folder does not promise converted textures.
  const fs::path stamp = root / eng::texfile::kStampFile;
  fs::remove(stamp, ec);

  std::vector<fs::path> pngs, orphans;
  for (const auto& entry : fs::recursive_directory_iterator(root, ec)) {
    if (!entry.is_regular_file()) continue;
    const fs::path& p = entry.path();
    // Orphans are only collected here; deleting them waits until the walk has ended.
    if (p.extension() == ".png") pngs.push_back(p);
    else if (p.extension() == eng::texfile::kExt && !fs::exists(fs::path(p).replace_extension(".png")))
      orphans.push_back(p);
  }
  if (ec) {
    std::fprintf(stderr, "texconv: cannot list %s: %s\n", root.c_str(), ec.message().c_str());
    return 1;
  }
  // Directory order is unspecified; sorting keeps the stamp's list in the same order from run to
  // run.
  std::sort(pngs.begin(), pngs.end());
  for (const fs::path& p : orphans) fs::remove(p, ec);

  IMG_Init(IMG_INIT_PNG);
  std::atomic<size_t> next{0};
  std::mutex mu;
  std::vector<std::string> errors;
  auto work = [&] {
    // fetch_add gives each index to exactly one thread, and a thread stops once its index is past
    // the end.
    for (size_t i; (i = next.fetch_add(1)) < pngs.size();) {
      std::string error;
      const fs::path tex = fs::path(pngs[i]).replace_extension(eng::texfile::kExt);
      // A failure is recorded and the loop goes on, so one run reports every PNG that failed.
      if (!eng::texfile::convert(pngs[i].string(), tex.string(), error)) {
        std::lock_guard<std::mutex> lock(mu);
        errors.push_back(error);
      }
    }
  };
  // hardware_concurrency() may return 0 when the count is unknown; the clamp turns that into 1.
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
  std::vector<std::thread> pool;
  // Counts from 1 because the main thread also runs work(): 4 threads means 3 in the pool.
  for (unsigned i = 1; i < threads; ++i) pool.emplace_back(work);
  work();
  // After the joins no thread touches errors, so it is read without the lock.
  for (std::thread& t : pool) t.join();
  if (!errors.empty()) {
    for (const std::string& e : errors) std::fprintf(stderr, "texconv: %s\n", e.c_str());
    return 1;
  }

  // Written under a temporary name and renamed once complete, so a half-written list never carries
  // the stamp's name.
  const fs::path part = fs::path(stamp).concat(".part");
  std::FILE* f = std::fopen(part.c_str(), "w");
  bool ok = f != nullptr;
  if (f) {
    std::fprintf(f, "# %zu textures converted to %s beside their PNGs\n", pngs.size(), eng::texfile::kExt);
    // Paths are relative to the root and lose their extension: ui/icon.png is listed as ui/icon.
    for (const fs::path& p : pngs) std::fprintf(f, "%s\n", fs::relative(p, root).replace_extension().c_str());
    // Buffered text may reach the disk only on closing, so the result of fclose decides success.
    ok = std::fclose(f) == 0;
  }
  if (!ok || std::rename(part.c_str(), stamp.c_str()) != 0) {
    std::fprintf(stderr, "texconv: cannot write %s\n", stamp.c_str());
    return 1;
  }
  return 0;
}
