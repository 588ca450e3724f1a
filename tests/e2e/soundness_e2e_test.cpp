// The program against outside input and odd moments: its own output, pointer scripts, stored values, and ending
// while a button is held.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include <sqlite3.h>

#include "e2e_util.h"

namespace {

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(QuietStart, NothingIsPrintedWithoutLog) {
  e2e::SaveDir dir;
  e2e::Run quiet = e2e::runGame(dir, 120, {}, {}, "quiet");
  ASSERT_EQ(quiet.exitCode, 0);
  EXPECT_EQ(readAll(dir.file("quiet.err")), "");
  e2e::Run logged = e2e::runGame(dir, 120, {}, {"--log"}, "logged");
  ASSERT_EQ(logged.exitCode, 0);
  EXPECT_NE(readAll(dir.file("logged.err")).find("[log] dummy"), std::string::npos) << "--log keeps the log";
}

int lines(const std::string& s) { return int(std::count(s.begin(), s.end(), '\n')); }

// A recording alone reproduces its run: its header gives the seed, and a replay by another build says so.
TEST(ReplayHeader, ARecordingReproducesItsRunAndNamesItsBuild) {
  e2e::SaveDir rec, play, other;
  const std::string file = rec.file("bot.replay");
  e2e::Run original = e2e::runGame(rec, 900, {}, {"--autoplay", "--seed", "7", "--record", file}, "rec");
  ASSERT_EQ(original.exitCode, 0);
  std::ifstream in(file);
  std::string header;
  std::getline(in, header);
  ASSERT_EQ(header.rfind("# ropeswing replay seed=7 build=", 0), 0u) << header;

  std::string script((std::istreambuf_iterator<char>(in)), {});
  script = header + "\n" + script;
  e2e::Run replay = e2e::runGame(play, 900, script, {}, "replay");  // no --seed
  ASSERT_EQ(replay.exitCode, 0);
  EXPECT_EQ(replay.report.value("seed", 0), 7);
  EXPECT_EQ(replay.report["game"], original.report["game"]);
  EXPECT_EQ(readAll(play.file("replay.err")), "");

  const std::string foreign = "# ropeswing replay seed=7 build=0000000000000000\n" + script.substr(header.size() + 1);
  e2e::Run moved = e2e::runGame(other, 900, foreign, {}, "foreign");
  ASSERT_EQ(moved.exitCode, 0);
  const std::string err = readAll(other.file("foreign.err"));
  EXPECT_EQ(lines(err), 1) << err;
  EXPECT_NE(err.find("recorded by build 0000000000000000"), std::string::npos) << err;

  e2e::Run reseeded = e2e::runGame(other, 60, script, {"--seed", "3"}, "reseeded");
  EXPECT_EQ(reseeded.report.value("seed", 0), 3);
  EXPECT_NE(readAll(other.file("reseeded.err")).find("recorded with seed 7"), std::string::npos);
}

// Presses far outside the picture reach the game at its edge, with one line, and the run goes on.
TEST(ReplayHeader, FarOutsidePositionsAreMovedToThePictureEdge) {
  e2e::SaveDir dir;
  // A press far above the picture used to hang the rope a world away: the character's position became NaN.
  const std::string script =
      "40 1 270 480\n70 0 270 480\n100 1 270 -1e30\n160 0 270 480\n"
      "200 1 -1e30 1e30\n260 0 3e38 -1e30\n";
  e2e::Run r = e2e::runGame(dir, 400, script, {}, "far");
  ASSERT_EQ(r.exitCode, 0) << readAll(dir.file("far.err"));
  const std::string err = readAll(dir.file("far.err"));
  EXPECT_EQ(lines(err), 1) << err;
  EXPECT_NE(err.find("3 position(s) outside the 540x960 picture"), std::string::npos) << err;
  ASSERT_TRUE(r.report["game"].contains("characterPos")) << r.out;
  for (const auto& v : r.report["game"]["characterPos"]) {
    ASSERT_TRUE(v.is_number());
    EXPECT_LT(std::abs(v.get<double>()), 1e4);
  }
}

// A save edited from outside: absurd numbers and text that is not UTF-8. The game plays on with sane values, and
// --report prints the odd text (it aborted the program).
TEST(StoredValues, AnAbsurdSavePlaysSanelyAndReportsItsText) {
  e2e::SaveDir dir;
  ASSERT_EQ(e2e::runGame(dir, 2, {}, {}, "create").exitCode, 0);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(dir.file("save.db").c_str(), &db), SQLITE_OK);
  const char* sql =
      "INSERT OR REPLACE INTO kv VALUES('Coin', 2, NULL, NULL, '-5000');"
      "INSERT OR REPLACE INTO kv VALUES('HighScore', 2, NULL, NULL, '9223372036854775807');"
      "INSERT OR REPLACE INTO kv VALUES('NowLife', 0, 2147483647, NULL, NULL);"
      "INSERT OR REPLACE INTO kv VALUES('WarpStageId', 0, -2147483648, NULL, NULL);"
      "INSERT OR REPLACE INTO kv VALUES('PlayCount', 0, 2147483647, NULL, NULL);"
      "INSERT OR REPLACE INTO kv VALUES('LoginDate', 2, NULL, NULL, CAST(X'C328FF' AS TEXT));"
      "INSERT OR REPLACE INTO kv VALUES(CAST(X'FE6B6579' AS TEXT), 2, NULL, NULL, CAST(X'80' AS TEXT));";
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);

  e2e::Run r = e2e::runGame(dir, 900, {}, {"--autoplay"}, "absurd");
  ASSERT_EQ(r.exitCode, 0) << readAll(dir.file("absurd.err"));
  ASSERT_TRUE(r.report.is_object()) << r.out.substr(0, 400);
  const auto& game = r.report["game"];
  EXPECT_GE(game.value("lives", -1), 0);
  EXPECT_LE(game.value("lives", 1000), 10);
  EXPECT_GE(game.value("coins", -1), 0);
  const auto& store = r.report["store"];
  EXPECT_EQ(store.value("LoginDate", ""), "\xEF\xBF\xBD(\xEF\xBF\xBD") << "shown with U+FFFD in place of the bad bytes";
  EXPECT_EQ(store.value("\xEF\xBF\xBDkey", ""), "\xEF\xBF\xBD");
  // Said once, at the start: the one value of a game key that cannot be read at all (the others read, clamped).
  const std::string err = readAll(dir.file("absurd.err"));
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("LoginDate (\"?(?\", not a date as text)"), std::string::npos) << err;
}

}  // namespace
