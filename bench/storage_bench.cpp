// Cost of the save store as the game sees it: a committed write, and a read from the cache.
// The file lives in the system temp folder; set RS_BENCH_DIR to measure another disk.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/storage/kv_store.h"
#include "engine/storage/sqlite_store.h"

namespace {
namespace fs = std::filesystem;

class BenchDir {
 public:
  BenchDir() {
    const char* base = getenv("RS_BENCH_DIR");
    std::string pattern = ((base ? fs::path(base) : fs::temp_directory_path()) / "rs_store_bench_XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~BenchDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  std::string file() const { return (path_ / "save.db").string(); }

 private:
  fs::path path_;
};

// A save of realistic size: the game keeps some hundred keys.
void fill(eng::KeyValueStore& s) {
  for (int i = 0; i < 200; ++i) s.setInt("stage_" + std::to_string(i) + "_stars", i % 4);
}

void BM_SqliteSetInt(benchmark::State& state) {
  BenchDir dir;
  auto store = eng::SqliteStore::open(dir.file());
  fill(*store);
  int v = 0;
  for (auto _ : state) store->setInt("coins", ++v);  // a new value each time: a real write
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SqliteSetInt)->Unit(benchmark::kMicrosecond);

void BM_SqliteSetString(benchmark::State& state) {
  BenchDir dir;
  auto store = eng::SqliteStore::open(dir.file());
  fill(*store);
  std::string value(64, 'a');
  int v = 0;
  for (auto _ : state) {
    value[v++ % value.size()]++;
    store->setString("player_name", value);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SqliteSetString)->Unit(benchmark::kMicrosecond);

void BM_SqliteGetInt(benchmark::State& state) {
  BenchDir dir;
  auto store = eng::SqliteStore::open(dir.file());
  fill(*store);
  for (auto _ : state) benchmark::DoNotOptimize(store->getInt("stage_120_stars"));
}
BENCHMARK(BM_SqliteGetInt);

void BM_SqliteGetString(benchmark::State& state) {
  BenchDir dir;
  auto store = eng::SqliteStore::open(dir.file());
  fill(*store);
  store->setString("player_name", std::string(64, 'a'));
  for (auto _ : state) benchmark::DoNotOptimize(store->getString("player_name"));
}
BENCHMARK(BM_SqliteGetString);

// Start-up: open an existing save of 200 keys and load it into the cache.
void BM_SqliteOpen(benchmark::State& state) {
  BenchDir dir;
  fill(*eng::SqliteStore::open(dir.file()));
  for (auto _ : state) benchmark::DoNotOptimize(eng::SqliteStore::open(dir.file()));
}
BENCHMARK(BM_SqliteOpen)->Unit(benchmark::kMicrosecond);

void BM_MemorySetInt(benchmark::State& state) {
  eng::MemoryStore store;
  fill(store);
  int v = 0;
  for (auto _ : state) store.setInt("coins", ++v);
}
BENCHMARK(BM_MemorySetInt);

}  // namespace
