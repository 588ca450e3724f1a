// Pointer scripts are outside input: whatever a file holds, what reaches the game is a sane position in the
// picture, or a one-line refusal.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/input/input.h"

namespace {

// Returns the text between the first bare fence after the section heading and the next fence. An
// unreadable file, a missing heading or a missing fence all end in an empty string, which the
// caller asserts against.
std::string readmeExample() {
  std::ifstream in(std::string(RS_SOURCE_DIR) + "/README.md");
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  const size_t section = text.find("### Pointer scripts");
  if (section == std::string::npos) return {};
  const size_t open = text.find("```\n", section);
  // A failed search for the opening fence is carried into close, so the return below needs only
  // one check.
  const size_t close = open == std::string::npos ? open : text.find("```", open + 4);
  return close == std::string::npos ? std::string() : text.substr(open + 4, close - open - 4);
}

TEST(PointerScript, TheReadmeExampleIsAcceptedAsWritten) {
  const std::string example = readmeExample();
  ASSERT_FALSE(example.empty()) << "README.md has no pointer script example";
  eng::PointerScript s;
  std::string err;
  ASSERT_TRUE(s.parse(example, err)) << err << "\n" << example;
  EXPECT_FALSE(s.header().present);
  ASSERT_EQ(s.changes().size(), 2u);
  EXPECT_TRUE(s.sampleAt(40).pressed);
  // A sample holds until the next change: two changes are enough to answer for frames 40, 69 and
  // 70.
  EXPECT_EQ(s.sampleAt(69).position, (eng::Vec2{270, 480}));
  EXPECT_FALSE(s.sampleAt(70).pressed);
}

TEST(PointerScript, RefusesWhatIsNotAChangeInOneLineNamingIt) {
  // A change is frame, pressed as 0 or 1, x and y. Frames start at 1 and may not go backwards.
  // 1e39 fits a double but not a float, whose largest value is about 3.4e38, while 1e400 fits
  // neither.
  const char* bad[] = {
      "1 2 3 4\n",          "5 1 10\n",
      "3 1 0 0\n2 0 0 0\n", "x 1 0 0\n",
      "0 1 0 0\n",          "1 1 0 0 9\n",
      "1 1 nan 0\n",        "1 1 0 inf\n",
      "1 1 1e400 0\n",      "1 1 0x10 0\n",
      "1 1 1e39 0\n",       "1 1 - 0\n",
      "1 1 1.2.3 0\n",      "99999999999999999999 1 0 0\n",
      "1 +1 0 0\n",         "1 1 0,5 0\n",
  };
  for (const char* text : bad) {
    eng::PointerScript p;
    std::string err;
    EXPECT_FALSE(p.parse(text, err)) << text;
    EXPECT_EQ(err.rfind("line ", 0), 0u) << err;
    EXPECT_EQ(err.find('\n'), std::string::npos) << err;
    // A refused script leaves no changes behind, not even the valid first line of the "3 1 0 0"
    // case.
    EXPECT_TRUE(p.changes().empty());
  }
}

TEST(PointerScript, AFileThatCannotBeReadIsRefusedAndAnEmptyOneIsNoInput) {
  const std::string folder = testing::TempDir();
  eng::PointerScript s;
  std::string err;
  EXPECT_FALSE(s.load(folder, err)) << "a folder is no script";
  EXPECT_EQ(err, "cannot read " + folder);
  EXPECT_FALSE(s.load(folder + "/no-such-script.txt", err));

  const std::string empty = folder + "/rs_empty_script.txt";
  std::ofstream(empty).close();
  // err still holds the refusal from the missing file above.
  err.clear();
  EXPECT_TRUE(s.load(empty, err)) << err;
  EXPECT_TRUE(s.changes().empty());
}

TEST(PointerScript, PositionsOutsideThePictureAreMovedToItsEdgeWithOneLine) {
  eng::PointerScript s;
  s.setPicture(540, 960);
  std::string err;
  // Each axis is clamped on its own: -1e9 becomes 0 and 5000 becomes 960 in frame 2, while 1e20
  // becomes 540 and -3 becomes 0 in frame 4.
  ASSERT_TRUE(s.parse("1 1 270 480\n2 1 -1e9 5000\n3 1 540 960\n4 0 1e20 -3\n", err)) << err;
  EXPECT_EQ(s.sampleAt(1).position, (eng::Vec2{270, 480}));
  EXPECT_EQ(s.sampleAt(2).position, (eng::Vec2{0, 960}));
  EXPECT_EQ(s.sampleAt(3).position, (eng::Vec2{540, 960}));  // the edge itself is inside
  EXPECT_EQ(s.sampleAt(4).position, (eng::Vec2{540, 0}));
  // The count is of positions, not coordinates: four values were moved, in two positions. The line
  // named is the first one affected.
  EXPECT_NE(s.warning().find("2 position(s)"), std::string::npos) << s.warning();
  EXPECT_NE(s.warning().find("line 2"), std::string::npos) << s.warning();

  eng::PointerScript inside;
  ASSERT_TRUE(inside.parse("1 1 0 0\n", err));
  EXPECT_EQ(inside.warning(), "");
}

TEST(PointerScript, AHeaderCarriesTheSeedAndTheBuild) {
  eng::PointerScript rec;
  // The largest unsigned 64-bit value, which a signed integer or a double could not carry through
  // the text exactly.
  rec.setHeader(18446744073709551615ull, "0123abcd");
  rec.record(3, {true, {10.004f, 20}});
  rec.record(9, {false, {10, 20}});
  const std::string text = rec.serialize();
  EXPECT_EQ(text.rfind("# ropeswing replay seed=18446744073709551615 build=0123abcd\n", 0), 0u) << text;

  eng::PointerScript back;
  std::string err;
  ASSERT_TRUE(back.parse(text, err)) << err;
  EXPECT_TRUE(back.header().present);
  EXPECT_EQ(back.header().seed, 18446744073709551615ull);
  EXPECT_EQ(back.header().build, "0123abcd");
  EXPECT_EQ(back.changes().size(), 2u);

  // Both fields are required, in this order and not empty, and the header may appear once, ahead
  // of the changes.
  const char* badHeaders[] = {
      "# ropeswing replay seed=1\n",
      "# ropeswing replay seed=-1 build=x\n",
      "# ropeswing replay build=x seed=1\n",
      "# ropeswing replay seed=1 build=\n",
      "1 1 0 0\n# ropeswing replay seed=1 build=x\n",
      "# ropeswing replay seed=1 build=x\n# ropeswing replay seed=2 build=x\n",
  };
  for (const char* h : badHeaders) {
    eng::PointerScript p;
    EXPECT_FALSE(p.parse(h, err)) << h;
    // Holds for the last case too, where a valid first header was read before the second caused
    // the refusal.
    EXPECT_FALSE(p.header().present);
  }
}

TEST(PointerScript, RecordingKeepsAbsurdPositionsFinite) {
  eng::PointerScript rec;
  rec.record(1, {true, {1e30f, -1e30f}});
  rec.record(2, {true, {std::nanf(""), 5}});
  ASSERT_EQ(rec.changes().size(), 2u);
  EXPECT_EQ(rec.changes()[0].sample.position, (eng::Vec2{540, 0}));
  // One NaN coordinate sends the whole position to the centre of the 540 by 960 picture; the
  // finite y of 5 is dropped as well.
  EXPECT_EQ(rec.changes()[1].sample.position, (eng::Vec2{270, 480}));
}

}  // namespace
