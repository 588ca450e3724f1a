// The program against outside input and odd moments: its own output, pointer scripts, stored values, and ending
// while a button is held.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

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

}  // namespace
