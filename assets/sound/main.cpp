// soundgen OUTDIR [NAME...]: writes OUTDIR/NAME.wav for the named sounds (all of them when none are named).
// Sounds render in parallel; each is deterministic on its own, so the files never depend on the schedule.
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "assets/sound/catalog.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: soundgen OUTDIR [NAME...]\n");
    return 2;
  }
  const std::string dir = argv[1];
  std::vector<snd::SoundDef> all = snd::musicCatalog();
  for (auto& e : snd::effectCatalog()) all.push_back(std::move(e));

  std::vector<const snd::SoundDef*> todo;
  if (argc == 2) {
    for (auto& d : all) todo.push_back(&d);
  } else {
    for (int i = 2; i < argc; ++i) {
      const snd::SoundDef* found = nullptr;
      for (auto& d : all)
        if (d.name == argv[i]) found = &d;
      if (!found) {
        std::fprintf(stderr, "soundgen: no sound is called \"%s\"\n", argv[i]);
        return 1;
      }
      todo.push_back(found);
    }
  }
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);

  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  auto worker = [&] {
    for (size_t i; (i = next++) < todo.size();) {
      const snd::SoundDef& d = *todo[i];
      const snd::Rendered r = d.make();
      const std::string path = dir + "/" + d.name + ".wav";
      if (!snd::writeWav(path, r.sound, r.channels)) {
        std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
        failed = true;
      }
    }
  };
  const unsigned n = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
  std::vector<std::thread> pool;
  for (unsigned k = 0; k < n; ++k) pool.emplace_back(worker);
  for (auto& t : pool) t.join();
  if (failed) return 1;
  std::printf("soundgen: %zu sounds in %s\n", todo.size(), dir.c_str());
  return 0;
}
