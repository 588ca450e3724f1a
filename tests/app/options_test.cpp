// The command line: every flag lands in its field, and every mistake is one line naming the flag.
#include <gtest/gtest.h>

#include "app/options.h"

namespace {

// The error text goes back through err whether or not parsing succeeds; callers that only care
// about the result leave err out.
std::optional<app::Options> parse(std::vector<std::string> args, std::string* err = nullptr) {
  std::string e;
  auto o = app::parseOptions(args, e);
  if (err) *err = e;
  return o;
}

TEST(Options, EveryFlagLandsInItsField) {
  // One command line mixes flags that stand alone with flags that take the next argument, so a
  // parser that consumed too much or too little would shift the values after it.
  auto o = parse({"--headless",   "--frames",      "120",          "--seed",     "42",         "--save-dir",
                  "/tmp/s",       "--input",       "in.txt",       "--record",   "rec.txt",    "--trace",
                  "t.jsonl",      "--report",      "--log",        "--autoplay", "--platform", "ios",
                  "--screenshot", "10:/tmp/a.png", "--screenshot", "5:b.png",    "--now",      "2024-02-29 23:59:58"});
  ASSERT_TRUE(o);
  // The default seed is an ordinary value, 1, so seedGiven is what tells a chosen seed from none.
  EXPECT_TRUE(o->headless && o->report && o->log && o->autoplay && o->seedGiven);
  EXPECT_EQ(o->frames, 120);
  EXPECT_EQ(o->seed, 42u);
  EXPECT_EQ(o->saveDir, "/tmp/s");
  EXPECT_EQ(o->inputFile, "in.txt");
  EXPECT_EQ(o->recordFile, "rec.txt");
  EXPECT_EQ(o->traceFile, "t.jsonl");
  EXPECT_EQ(o->platform, "ios");
  // Repeating the flag adds an entry, and entries keep the order of the command line: frame 10
  // stays ahead of frame 5.
  ASSERT_EQ(o->screenshots.size(), 2u);
  EXPECT_EQ(o->screenshots[0].frame, 10);
  EXPECT_EQ(o->screenshots[0].path, "/tmp/a.png");
  EXPECT_EQ(o->screenshots[1].path, "b.png");
  ASSERT_TRUE(o->now);
  // 2024 is a leap year, so 29 February must pass; the mistakes below include a 30 February.
  EXPECT_EQ(*o->now, (eng::DateTime{2024, 2, 29, 23, 59, 58}));

  // An empty command line is valid and leaves the defaults.
  auto d = parse({});
  ASSERT_TRUE(d);
  EXPECT_FALSE(d->headless);
  EXPECT_EQ(d->seed, 1u);
  EXPECT_EQ(d->platform, "other");
  EXPECT_FALSE(d->now);
}

TEST(Options, MistakesAreOneLineNamingTheFlag) {
  struct Case {
    std::vector<std::string> args;
    const char* mentions;
  };
  // Numbers must be whole arguments in range: frames start at 1, a seed has no sign or trailing
  // letter, and a screenshot needs both a frame and a path. A flag is not accepted as another
  // flag's value, so "--save-dir --report" blames --save-dir. The --now cases want full,
  // zero-padded fields and a real date and hour.
  const Case cases[] = {
      {{"--frames", "abc"}, "--frames"},
      {{"--frames", "0"}, "--frames"},
      {{"--frames", "-5"}, "--frames"},
      {{"--frames"}, "--frames"},
      {{"--seed", "-1"}, "--seed"},
      {{"--seed", "1x"}, "--seed"},
      {{"--screenshot", "12"}, "--screenshot"},
      {{"--screenshot", "0:a.png"}, "--screenshot"},
      {{"--screenshot", "3:"}, "--screenshot"},
      {{"--platform", "web"}, "--platform"},
      {{"--bogus"}, "--bogus"},
      {{"--headless"}, "--headless"},
      {{"--save-dir", "--report"}, "--save-dir"},
      {{"--now", "2026-02-30 10:00:00"}, "--now"},
      {{"--now", "2026-6-1 10:00:00"}, "--now"},
      {{"--now", "2026-06-01 24:00:00"}, "--now"},
      {{"--now", "2026-06-01"}, "--now"},
      {{"--now", "2026-06-01 +1:00:00"}, "--now"},
      {{"--now"}, "--now"},
  };
  for (const Case& c : cases) {
    std::string err;
    EXPECT_FALSE(parse(c.args, &err)) << c.args[0];
    EXPECT_NE(err.find(c.mentions), std::string::npos) << err;
    EXPECT_EQ(err.find('\n'), std::string::npos) << "one line: " << err;
  }
}

// The list is kept by hand, so a new flag is checked only once its name is added here.
TEST(Options, HelpListsEveryFlag) {
  const std::string help = app::helpText();
  for (const char* f : {"--headless", "--frames", "--seed", "--save-dir", "--input", "--record", "--screenshot",
                        "--trace", "--report", "--platform", "--now", "--autoplay", "--demo", "--gpu", "--timing", "--log", "--help"})
    EXPECT_NE(help.find(f), std::string::npos) << f;
}

}  // namespace
