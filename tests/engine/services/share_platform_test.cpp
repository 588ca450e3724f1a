// The share sheet's local files, the leaderboard that is never signed in, and the platform settings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "engine/services/leaderboard.h"
#include "engine/services/platform.h"
#include "engine/services/share_sheet.h"
#include "services_test_util.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps line ends and image bytes as they are on disk. A file that cannot be opened
// reads as an empty string, so comparing with non-empty text also proves that the file exists.
std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces a file that is already there. The stream is flushed and closed when it goes out of
// scope, so the bytes can be read back as soon as this returns.
void writeAll(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

TEST(LocalShareSheet, WritesTextAndImageUnderNewNumbers) {
  svctest::ScratchDir dir;
  eng::Engine e;
  eng::LocalShareSheet sheet(e, dir.path().string());
  const fs::path shared = dir.path() / "shared";
  // The eight signature bytes include a CR LF pair and a lone LF, which a text-mode copy could
  // change. The 300 filler bytes are no real image data, so the sheet has to copy the file rather
  // than decode it.
  const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(300, '\x07');
  writeAll(dir.path() / "SS.png", png);
  const std::string text = "Score:1234\nStage:7\n#ゲーム\n#swing";

  sheet.share(text, "https://example.invalid/app", (dir.path() / "SS.png").string());
  EXPECT_EQ(readAll(shared / "share-1.txt"), text + "\nhttps://example.invalid/app");
  EXPECT_EQ(readAll(shared / "share-1.png"), png);
  EXPECT_EQ(sheet.last().textFile, (shared / "share-1.txt").string());
  EXPECT_EQ(sheet.last().imageFile, (shared / "share-1.png").string());

  // A text that already ends its line gets no empty line before the link; a missing image is no failure.
  sheet.share(text + "\n", "L", (dir.path() / "missing.png").string());
  EXPECT_EQ(readAll(shared / "share-2.txt"), text + "\nL");
  EXPECT_FALSE(fs::exists(shared / "share-2.png"));
  EXPECT_TRUE(sheet.last().imageFile.empty());

  // Files from an earlier run are never overwritten.
  writeAll(shared / "share-3.png", "old");
  // Only the image name of number 3 is taken, yet the text skips to number 4: a number counts as
  // free only when neither of its files exists.
  sheet.share("only text", "", "");
  EXPECT_EQ(readAll(shared / "share-3.png"), "old");
  EXPECT_EQ(readAll(shared / "share-4.txt"), "only text");
  // Counts shares, not file numbers: three were made, under the numbers 1, 2 and 4.
  EXPECT_EQ(sheet.shareCount(), 3);

  sheet.share("", "", "");  // nothing to share: no file, no confirmation
  EXPECT_FALSE(fs::exists(shared / "share-5.txt"));
  EXPECT_EQ(sheet.shareCount(), 3);
}

TEST(LocalShareSheet, ConfirmationShowsForTwoSecondsOfRealTime) {
  svctest::ScratchDir dir;
  eng::Engine e;
  eng::LocalShareSheet sheet(e, dir.path().string());
  e.frame();
  e.setTimeScale(0);  // a paused game still sees the confirmation go
  sheet.share("hello", "", "");
  EXPECT_TRUE(sheet.toastVisible());
  EXPECT_FALSE(sheet.capturesPointer());
  int frames = 0;
  // The limit of 500 keeps a toast that never goes away from hanging the test; the count below
  // then fails.
  while (sheet.toastVisible() && frames < 500) {
    e.frame();
    ++frames;
  }
  // 2 s at 60 frames per second.
  EXPECT_EQ(frames, 120);
}

// The toast tells the player what happened: a save that failed must not look like one that worked. The box's
// mark is counted by colour: green for the tick, red for the cross.
TEST(LocalShareSheet, ToastShowsWhetherAnythingWasSaved) {
  struct Case {
    const char* name;
    bool dataFolderIsAFile;  // then the shared folder cannot be made and nothing is written
    bool saved;
  };
  const Case cases[] = {{"writable folder", false, true}, {"folder blocked by a file", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    svctest::ScratchDir dir;
    fs::path data = dir.path() / "data";
    // A plain file where the data folder should be blocks the creation of a folder below it, and
    // unlike a permission change this also works for root.
    if (c.dataFolderIsAFile) writeAll(data, "not a folder");
    else fs::create_directories(data);
    eng::Engine e;
    auto renderer = eng::Renderer::offscreen(540, 960);
    ASSERT_TRUE(renderer);
    // The engine takes ownership of the renderer, so the test keeps only the plain pointer it gets
    // back for taking the picture later.
    eng::Renderer* r = e.addModule(std::move(renderer));
    e.createObject("Main Camera")->addComponent<eng::Camera>()->clearColor = true;
    eng::LocalShareSheet sheet(e, data.string());
    e.frame();
    sheet.share("Score:1\nStage:1", "L", "");
    EXPECT_EQ(sheet.last().saved, c.saved);
    EXPECT_EQ(!sheet.last().textFile.empty(), c.saved);
    EXPECT_TRUE(sheet.toastVisible()) << "the player is told either way";
    EXPECT_EQ(sheet.toastSaysSaved(), c.saved);
    // 30 frames are half a second, well inside the toast's 120.
    for (int i = 0; i < 30; ++i) e.frame();  // past the fade-in
    const eng::RgbaImage shot = r->captureFrame();
    int green = 0, red = 0;
    // The scanned area is a strip near one edge of the 540 by 960 picture: rows 864 to 930 and
    // columns 64 to 474.
    for (int y = int(0.9f * 960); y < int(0.97f * 960); ++y)
      for (int x = int(0.12f * 540); x < int(0.88f * 540); ++x) {
        const eng::Rgba8 p = shot.at(x, y);
        // Each comparison adds 0 or 1. The margin of 60 keeps greys and white out of both counts:
        // a pixel with red 200 and green 200 counts for neither, one with red 60 and green 180
        // counts as green.
        green += p.g > p.r + 60;
        red += p.r > p.g + 60;
      }
    if (c.saved) {
      EXPECT_GT(green, 0);
      EXPECT_EQ(red, 0);
    } else {
      EXPECT_EQ(green, 0) << "no tick for a share that saved nothing";
      EXPECT_GT(red, 0);
    }
  }
}

TEST(LocalLeaderboard, IsNeverSignedInAndAnswersEveryReportOnceWithFalse) {
  eng::LocalLeaderboard lb;
  EXPECT_FALSE(lb.signedIn());
  std::vector<bool> answers;
  lb.report(1234, "board", [&](bool ok) { answers.push_back(ok); });
  lb.report(1LL << 40, "", [&](bool ok) { answers.push_back(ok); });
  // A report without a callback must not crash. It still counts as a report, which is why the
  // count below is 3 with only two answers.
  lb.report(5, "board", nullptr);
  lb.show();
  // No frame runs between the reports and this check, so the callbacks must have been called from
  // within report().
  EXPECT_EQ(answers, (std::vector<bool>{false, false}));
  EXPECT_EQ(lb.reportCount(), 3);
}

TEST(Platform, KindFromTheCommandLine) {
  struct Case {
    const char* text;
    eng::PlatformKind kind;
    bool known;
  };
  // Parsing ignores case. An unknown or empty name parses to no value, and fromSettings() then
  // settles on Other, so "windows" and "OTHER" give the same kind but differ in the known column.
  const Case cases[] = {{"android", eng::PlatformKind::Android, true}, {"iOS", eng::PlatformKind::IOS, true},
                        {"ios", eng::PlatformKind::IOS, true},         {"OTHER", eng::PlatformKind::Other, true},
                        {"windows", eng::PlatformKind::Other, false},  {"", eng::PlatformKind::Other, false}};
  svctest::ScratchDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(eng::Platform::parseKind(c.text).has_value(), c.known);
    const eng::Platform p = eng::Platform::fromSettings(c.text, dir.path().string());
    EXPECT_EQ(p.kind(), c.kind);
    EXPECT_EQ(p.isMobile(), c.kind != eng::PlatformKind::Other);
    if (c.known) {
      // The name of each kind must parse back to that same kind.
      EXPECT_EQ(eng::Platform::parseKind(eng::Platform::name(c.kind)), c.kind);
    }
  }
}

TEST(Platform, DataFolderFromSaveDirOrTheUserFolder) {
  svctest::ScratchDir dir;
  const fs::path save = dir.path() / "save" / "deep";
  // Neither "save" nor "deep" exists yet, so both levels must be created. The trailing slash must
  // be gone from the folder the platform reports.
  const eng::Platform p = eng::Platform::fromSettings("ios", save.string() + "/");
  EXPECT_EQ(p.dataFolder(), save.string());
  EXPECT_TRUE(fs::is_directory(save));
  EXPECT_EQ(p.dataPath("SS.png"), (save / "SS.png").string());

  // Without --save-dir: SDL's per-user folder, which follows XDG_DATA_HOME here.
  const char* old = std::getenv("XDG_DATA_HOME");
  // Copied at once, because the pointer from getenv may no longer be valid after setenv changes
  // the variable.
  const std::string saved = old ? old : "";
  setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
  const eng::Platform u = eng::Platform::fromSettings("other", "");
  // The variable belongs to the whole process, so it is put back before the checks, and a failing
  // check cannot leave it changed for later tests.
  if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
  // rfind with start position 0 can match only at the very beginning, so a result of 0 means the
  // folder starts with the scratch path.
  EXPECT_EQ(u.dataFolder().rfind(dir.path().string(), 0), 0u) << u.dataFolder();
  EXPECT_EQ(fs::path(u.dataFolder()).filename(), "ropeswing");
  EXPECT_TRUE(fs::is_directory(u.dataFolder()));
}

TEST(Platform, LogSwitchIsTheEngineLog) {
  eng::Platform::setLogEnabled(false);
  EXPECT_FALSE(eng::log::enabled());
  EXPECT_FALSE(eng::Platform::logEnabled());
  eng::Platform::forceLog(true);
  EXPECT_TRUE(eng::Platform::logEnabled()) << "--log wins over the game's switch";
  // Taking the force away brings back the switch, which is still off from the first line.
  eng::Platform::forceLog(false);
  EXPECT_FALSE(eng::Platform::logEnabled());
  // Leaves the log on for the tests that run after this one in the same process.
  eng::Platform::setLogEnabled(true);
  EXPECT_TRUE(eng::log::enabled());
}

}  // namespace
