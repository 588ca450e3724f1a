// Time, the random source, the calendar and the pointer script.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/calendar.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/input/input.h"

namespace {

TEST(Time, FixedStepScaledAndUnscaled) {
  eng::Engine e;
  e.frame();
  EXPECT_FLOAT_EQ(e.time().deltaTime, 1.f / 60.f);
  e.setTimeScale(0.5f);
  e.frame();
  EXPECT_FLOAT_EQ(e.time().deltaTime, 0.5f / 60.f);
  EXPECT_FLOAT_EQ(e.time().unscaledDeltaTime, 1.f / 60.f);
  // A zero scale stops game time but not the frame count or real time. Three frames add 3/60 s of
  // real time, while game time is (1 + 0.5 + 0)/60 = 1.5/60 s.
  e.setTimeScale(0);
  e.frame();
  EXPECT_EQ(e.time().deltaTime, 0.f);
  EXPECT_EQ(e.time().frameCount, 3);
  EXPECT_NEAR(e.time().realtimeSinceStartup, 3.0 / 60.0, 1e-9);
  EXPECT_NEAR(e.time().time, 1.5 / 60.0, 1e-6);
}

TEST(Random, SeededRangesAndBounds) {
  // Equal seeds must keep a and b in lockstep. The other seed needs to differ only once in the
  // run, since single draws may coincide.
  eng::Random a(7), b(7), c(8);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const auto x = a.next();
    EXPECT_EQ(x, b.next());
    differs |= x != c.next();
  }
  EXPECT_TRUE(differs);
  std::set<int> seen;
  bool lo = false, hi = false;
  for (int i = 0; i < 20000; ++i) {
    const int v = a.range(0, 3);
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 3);  // the upper bound is excluded
    seen.insert(v);
    const float f = a.range(-1.f, 1.f);
    EXPECT_GE(f, -1.f);
    EXPECT_LE(f, 1.f);
  }
  EXPECT_EQ(seen.size(), 3u);
  // An empty or reversed integer range returns its first argument.
  EXPECT_EQ(a.range(5, 5), 5);
  EXPECT_EQ(a.range(5, 2), 5);
  // Float ranges include both bounds: the extreme draws map to exactly 0 and 1.
  lo = eng::Random::unit(0) == 0.f;
  hi = eng::Random::unit(0xffffffffu) == 1.f;
  EXPECT_TRUE(lo && hi);
  EXPECT_EQ(eng::Random(3).range(2.f, 2.f), 2.f);
}

TEST(Calendar, UsPatternRoundTripAndArithmetic) {
  struct Case {
    eng::DateTime t;
    const char* text;
  } cases[] = {
      {{2000, 1, 1, 0, 0, 0}, "1/1/2000 12:00:00 AM"},
      {{2026, 12, 23, 12, 5, 9}, "12/23/2026 12:05:09 PM"},
      {{2024, 2, 29, 23, 59, 59}, "2/29/2024 11:59:59 PM"},
      {{1999, 7, 4, 1, 0, 0}, "7/4/1999 1:00:00 AM"},
  };
  // Hour 0 is written as 12 AM and hour 12 as 12 PM, so both need the round trip as well as the
  // leap day.
  for (auto& c : cases) {
    EXPECT_EQ(c.t.toUsString(), c.text);
    eng::DateTime back;
    ASSERT_TRUE(eng::DateTime::parseUsString(c.text, back)) << c.text;
    EXPECT_EQ(back.toSeconds(), c.t.toSeconds()) << c.text;
  }
  // Rejected in turn: empty text, month 13, February 30, hour 0 on a twelve-hour clock, a missing
  // AM or PM, plain words, and text left over after a valid date.
  for (const char* bad : {"", "13/1/2000 12:00:00 AM", "2/30/2001 1:00:00 AM", "1/1/2000 0:00:00 AM",
                          "1/1/2000 12:00:00", "hello", "1/1/2000 12:00:00 AM trailing"}) {
    eng::DateTime out;
    EXPECT_FALSE(eng::DateTime::parseUsString(bad, out)) << bad;
  }
  const eng::DateTime d{2024, 12, 31, 23, 0, 0};
  // One hour past 23:00 on December 31 carries through day, month and year at once.
  const eng::DateTime n = d.addSeconds(3600);
  EXPECT_EQ(n.year, 2025);
  EXPECT_EQ(n.month, 1);
  EXPECT_EQ(n.day, 1);
  EXPECT_EQ(n.hour, 0);
  EXPECT_EQ(n.dayNumber() - d.dayNumber(), 1);
}

TEST(Input, EdgesFromSamplesAndScriptRoundTrip) {
  eng::Input in;
  // The edges come from comparing a sample with the one before: down holds only in the first
  // pressed frame, up only in the first released one.
  in.beginFrame({true, {10, 20}});
  EXPECT_TRUE(in.pointer().down && in.pointer().held && !in.pointer().up);
  in.beginFrame({true, {11, 20}});
  EXPECT_TRUE(!in.pointer().down && in.pointer().held);
  in.beginFrame({false, {11, 20}});
  EXPECT_TRUE(in.pointer().up && !in.pointer().held);

  eng::PointerScript s;
  s.record(5, {true, {270, 480}});
  s.record(6, {true, {270, 480}});  // no change, no line
  s.record(9, {false, {270.004f, 480}});
  EXPECT_EQ(s.changes().size(), 2u);
  eng::PointerScript r;
  std::string err;
  ASSERT_TRUE(r.parse(s.serialize(), err)) << err;
  // Frames before the first change read as released, and a change holds until the next, so frame 8
  // still gives the press of frame 5.
  EXPECT_FALSE(r.sampleAt(4).pressed);
  EXPECT_TRUE(r.sampleAt(5).pressed);
  EXPECT_TRUE(r.sampleAt(8).pressed);
  EXPECT_FALSE(r.sampleAt(9).pressed);
  EXPECT_EQ(r.sampleAt(5).position, (eng::Vec2{270, 480}));

  // The bad lines have a press flag of 2, too few fields, frames out of order, a frame that is no
  // number, frame 0, and one field too many.
  for (const char* bad : {"1 2 3 4\n", "5 1 10\n", "3 1 0 0\n2 0 0 0\n", "x 1 0 0\n", "0 1 0 0\n", "1 1 0 0 9\n"}) {
    eng::PointerScript p;
    EXPECT_FALSE(p.parse(bad, err)) << bad;
    EXPECT_NE(err.find("line"), std::string::npos);
  }
}

}  // namespace
