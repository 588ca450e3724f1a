// The program with a damaged data table in its resource folder: a normal start (no --log) says what is wrong
// with which file, entry and field, and the game still reaches play.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "e2e_util.h"

namespace {

namespace fs = std::filesystem;
using e2e::runGame;
using e2e::SaveDir;

// The program's resources: $RS_RESOURCE_DIR when set, else the build's folder.
std::string builtResources() {
  const char* env = std::getenv("RS_RESOURCE_DIR");
  return env && *env ? env : RS_E2E_RESOURCES;
}

// A resource folder that is the real one (linked entry by entry) except for one file of data/.
class ResourcesWith {
 public:
  ResourcesWith(const std::string& dataFile, const std::string& text) {
    real_ = builtResources();
    if (real_.empty()) return;
    root_ = dir_.path() / "res";
    fs::create_directories(root_ / "data");
    for (const auto& entry : fs::directory_iterator(real_))
      if (entry.path().filename() != "data")
        fs::create_directory_symlink(entry.path(), root_ / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(fs::path(real_) / "data"))
      if (entry.path().filename() != dataFile)
        fs::create_symlink(entry.path(), root_ / "data" / entry.path().filename());
    std::ofstream(root_ / "data" / dataFile) << text;
    if (const char* was = std::getenv("RS_RESOURCE_DIR")) before_ = was;
    setenv("RS_RESOURCE_DIR", root_.c_str(), 1);
  }
  ~ResourcesWith() {
    if (before_) setenv("RS_RESOURCE_DIR", before_->c_str(), 1);
    else unsetenv("RS_RESOURCE_DIR");
  }
  bool ready() const { return !real_.empty(); }

 private:
  SaveDir dir_;
  std::string real_;
  fs::path root_;
  std::optional<std::string> before_;
};

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The real stage table with one area spoiled.
std::string stagesWithABadArea() {
  std::ifstream in(builtResources() + "/data/stages.json");
  nlohmann::json doc = nlohmann::json::parse(in);
  doc["areas"][5]["ObjectCount"] = "many";
  doc["areas"][5].erase("MeteorTimeMin");
  return doc.dump();
}

TEST(DataTables, ADamagedTableIsReportedWithoutLogAndTheGamePlaysOn) {
  struct Case {
    const char* file;
    std::string text;
    std::vector<std::string> said;  // lines expected on standard error
  };
  const Case cases[] = {
      {"stages.json",
       stagesWithABadArea(),
       {"data/stages.json: area 5: field \"ObjectCount\" must be a whole number",
        "data/stages.json: area 5: field \"MeteorTimeMin\" is missing",
        "data/stages.json: refused; the test field is used instead"}},
      {"clear_bonus.json", "{\"milestones\": [", {"data/clear_bonus.json: not valid JSON"}},
      {"clear_bonus.json",
       R"({"milestones": [{"ClearCount": 10, "Type": "Gold", "Num": 10}, {"ClearCount": 20, "Type": "Coin", "Num": 0}]})",
       {"data/clear_bonus.json: milestone 0: field \"Type\" must be",
        "data/clear_bonus.json: milestone 1: field \"Num\" must be a whole number from 1 to 2147483647"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + std::string(": ") + c.text.substr(0, 40));
    ResourcesWith res(c.file, c.text);
    ASSERT_TRUE(res.ready()) << "the built resources are found";
    SaveDir dir;
    const auto run = runGame(dir, 120, e2e::pointerScript({{40, 60, 270, 480}}), {}, "bad");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::string err = readFile(dir.file("bad.err"));
    for (const std::string& line : c.said) EXPECT_NE(err.find(line), std::string::npos) << line << "\nin:\n" << err;
    EXPECT_GE(run.firstFrame("ScreenTouchStart"), 1) << "the game reaches play";
  }
}

}  // namespace
