// The data tables as scene builds read them: the parse of one build is reused by the next only while the file is
// unchanged, and what a reused parse gives (values and errors) is what a fresh load gives.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "content/data/gamesetting_loader.h"
#include "content/data/table_cache.h"
#include "engine/core/engine.h"
#include "game/data/gamesetting.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class TempDir {
 public:
  TempDir() {
    std::string p = (fs::temp_directory_path() / "rs_tables_XXXXXX").string();
    if (mkdtemp(p.data())) path_ = p;
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  std::string write(const std::string& name, const std::string& text) const {
    const std::string f = (fs::path(path_) / name).string();
    std::ofstream(f, std::ios::binary | std::ios::trunc) << text;
    return f;
  }

 private:
  std::string path_;
};

std::string shippedText(const char* name) {
  eng::Engine e;
  std::ifstream in(e.resources().root() + "/data/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(TableCache, TheAreaListFollowsItsFileThroughEveryChange) {
  TempDir dir;
  json table = json::parse(shippedText("stages.json"));
  const std::string path = dir.write("stages.json", table.dump());

  const content::StageTable& first = content::cachedStageTable(path, "data/stages.json");
  ASSERT_TRUE(first.ok()) << first.errors.front();
  EXPECT_EQ(first.areas[0].BGName, "1a");
  const size_t areas = first.areas.size();

  // Rewritten in place, the same length: a new area name, then a broken entry, then the original again.
  table["areas"][0]["BGName"] = "2a";
  dir.write("stages.json", table.dump());
  const content::StageTable& renamed = content::cachedStageTable(path, "data/stages.json");
  ASSERT_TRUE(renamed.ok());
  EXPECT_EQ(renamed.areas[0].BGName, "2a");

  table["areas"][3]["ObjectCount"] = -1;
  dir.write("stages.json", table.dump());
  const content::StageTable& broken = content::cachedStageTable(path, "data/stages.json");
  ASSERT_FALSE(broken.ok());
  EXPECT_TRUE(broken.areas.empty()) << "a list with an error is refused whole";
  EXPECT_EQ(broken.errors, content::loadStageTableText(table.dump(), "data/stages.json").errors);
  EXPECT_EQ(content::cachedStageTable(path, "data/stages.json").errors, broken.errors) << "and again, unchanged";

  table["areas"][3]["ObjectCount"] = 6;
  table["areas"][0]["BGName"] = "1a";
  dir.write("stages.json", table.dump());
  const content::StageTable& back = content::cachedStageTable(path, "data/stages.json");
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(back.areas.size(), areas);
  EXPECT_EQ(back.areas[0].BGName, "1a");

  const content::StageTable& gone = content::cachedStageTable(path + ".missing", "data/stages.json");
  ASSERT_EQ(gone.errors.size(), 1u);
  EXPECT_EQ(gone.errors[0], "data/stages.json: cannot be read");
}

// A file left alone for a while is judged by its stamp, not read again: any write must still be seen, even one
// that keeps the length and puts the modification time back (as copying tools do).
TEST(TableCache, ASettledFileIsReadAgainAfterAnyWrite) {
  // The cache's clock runs a minute ahead, so every file counts as long settled.
  content::setTableClock([] {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec + 60'000'000'000LL;
  });
  struct RealClock {
    ~RealClock() { content::setTableClock(nullptr); }
  } restore;

  const json shipped = json::parse(shippedText("stages.json"));
  const std::vector<std::pair<const char*, bool>> cases = {{"rewritten in place", false},
                                                           {"replaced by a renamed file", true}};
  for (const auto& [how, rename] : cases) {
    SCOPED_TRACE(how);
    TempDir dir;
    json table = shipped;
    const std::string path = dir.write("stages.json", table.dump());
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    for (int use = 0; use < 2; ++use) {
      const content::StageTable& t = content::cachedStageTable(path, "data/stages.json");
      ASSERT_TRUE(t.ok());
      EXPECT_EQ(t.areas[0].BGName, "1a");
    }

    // A write in the same tick of the file system's clock would keep the change time: wait for the next tick
    // (a real read happens seconds after the last write, which the real clock's rule makes sure of).
    for (struct stat probe = before; probe.st_ctim.tv_sec == before.st_ctim.tv_sec &&
                                     probe.st_ctim.tv_nsec == before.st_ctim.tv_nsec;)
      ASSERT_EQ(stat(dir.write("probe", "x").c_str(), &probe), 0);

    table["areas"][0]["BGName"] = "2a";
    const std::string written = dir.write(rename ? "next.json" : "stages.json", table.dump());
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, written.c_str(), times, 0), 0);
    if (rename) {
      ASSERT_EQ(std::rename(written.c_str(), path.c_str()), 0);
    }
    struct stat after {};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    ASSERT_EQ(after.st_size, before.st_size);
    ASSERT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);

    const content::StageTable& edited = content::cachedStageTable(path, "data/stages.json");
    ASSERT_TRUE(edited.ok());
    EXPECT_EQ(edited.areas[0].BGName, "2a");
  }
}

// What a caller works out from a document it may keep while the version holds: the version changes exactly when
// the document is parsed again.
TEST(TableCache, AJsonDocumentKeepsItsVersionUntilTheFileChanges) {
  TempDir dir;
  const std::string path = dir.write("clear_bonus.json", R"({"milestones": [{"ClearCount": 10}]})");
  std::string error;
  std::uint64_t first = 0, again = 0, edited = 0, broken = 0;
  const json* doc = content::cachedJson(path, error, first);
  ASSERT_NE(doc, nullptr) << error;
  EXPECT_NE(first, 0u);
  EXPECT_EQ(content::cachedJson(path, error, again), doc);
  EXPECT_EQ(again, first);

  dir.write("clear_bonus.json", R"({"milestones": [{"ClearCount": 20}]})");
  doc = content::cachedJson(path, error, edited);
  ASSERT_NE(doc, nullptr) << error;
  EXPECT_NE(edited, first);
  EXPECT_EQ((*doc)["milestones"][0]["ClearCount"], 20);

  dir.write("clear_bonus.json", R"({"milestones": [)");
  EXPECT_EQ(content::cachedJson(path, error, broken), nullptr);
  EXPECT_NE(error.find("not valid JSON"), std::string::npos) << error;
  EXPECT_NE(broken, edited);
}

TEST(TableCache, ReusedTuningValuesAndErrorsAreThoseOfAFreshLoad) {
  TempDir dir;
  json j = json::parse(shippedText("gamesetting.json"));
  j["_InitLife"] = 7;
  j["_RecoveryIntervalTime"] = "soon";  // a bad value: one error, the default kept
  const std::string path = dir.write("gamesetting.json", j.dump());

  game::Gamesetting fresh;
  const auto freshErrors = content::loadGamesetting(path, fresh);
  ASSERT_EQ(freshErrors.size(), 1u);
  for (int use = 0; use < 2; ++use) {
    SCOPED_TRACE(use == 0 ? "parsed" : "reused");
    game::Gamesetting g;
    EXPECT_EQ(content::loadGamesettingCached(path, g), freshErrors);
    EXPECT_EQ(g._InitLife, 7);
    EXPECT_EQ(g._RecoveryIntervalTime, fresh._RecoveryIntervalTime);
    EXPECT_EQ(g._WarpStageList, fresh._WarpStageList);
    EXPECT_EQ(g._LoginBonusCoinList, fresh._LoginBonusCoinList);
  }

  // The file changes between two builds: the next build reads the new values.
  j["_InitLife"] = 4;
  j["_RecoveryIntervalTime"] = fresh._RecoveryIntervalTime + 1;
  dir.write("gamesetting.json", j.dump());
  game::Gamesetting g;
  EXPECT_TRUE(content::loadGamesettingCached(path, g).empty());
  EXPECT_EQ(g._InitLife, 4);
  EXPECT_EQ(g._RecoveryIntervalTime, fresh._RecoveryIntervalTime + 1);

  game::Gamesetting missing;
  const auto errors = content::loadGamesettingCached(path + ".missing", missing);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("cannot be read"), std::string::npos) << errors[0];
  EXPECT_EQ(missing._InitLife, game::Gamesetting{}._InitLife);
}

}  // namespace
