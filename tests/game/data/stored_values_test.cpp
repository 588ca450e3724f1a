// Stored values are outside input: whatever the file holds (another type, an absurd number, text that is not a
// number), each read gives something in the value's meaningful range, and counters added to never overflow.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <variant>

#include "game/life/life.h"
#include "game/runend/result_manager.h"
#include "game/score/counter_base.h"
#include "tests/game/data/data_test_util.h"

namespace game::test {
namespace {

using Stored = std::variant<int, float, std::string>;

class StoredValues : public DataScene {
 protected:
  // Writes straight to the store and bypasses the setters of SaveData, which would cap or convert
  // the value. The variant holds one alternative, so exactly one of the three writes happens, and
  // its type is the type the store keeps.
  void put(const std::string& key, const Stored& v) {
    if (auto* i = std::get_if<int>(&v)) store().setInt(key, *i);
    if (auto* f = std::get_if<float>(&v)) store().setFloat(key, *f);
    if (auto* s = std::get_if<std::string>(&v)) store().setString(key, *s);
  }
  // Static state that outlives the scene, so it is set back for the next test.
  void TearDown() override { Life::Count(0); }
};

// The 64-bit limits as decimal text, the form in which the large counters are stored.
const std::string kInt64Max = "9223372036854775807";
const std::string kInt64Min = "-9223372036854775808";

TEST_F(StoredValues, EachReadIsClampedToWhatTheValueCanMean) {
  const std::int64_t maxCoin = setting->MaxCoin();
  struct Case {
    const char* key;
    Stored stored;
    // All results are widened to 64 bits, so getters that return int and those that return a
    // 64-bit value share one table.
    std::function<std::int64_t(SaveData&)> read;
    std::int64_t expected;
  };
  // Three outcomes are covered. An unreadable value gives the default: twenty nines don't fit in
  // 64 bits, so HighScore is 30. A readable one beyond its range usually moves to the nearest
  // bound: NowLife -3 becomes 0 and INT_MAX becomes 10. Some values go to a fixed choice instead:
  // WarpStageId accepts 36 but turns 37 into 1, and ContinueStep turns 77 into 0.
  const Case cases[] = {
      {"Coin", std::string("-50"), [](SaveData& s) { return s.Coin(); }, 0},
      {"Coin", kInt64Max, [](SaveData& s) { return s.Coin(); }, maxCoin},
      {"Coin", 12, [](SaveData& s) { return s.Coin(); }, 0},  // an int where text belongs: the default
      {"Coin", std::string("12\xff"), [](SaveData& s) { return s.Coin(); }, 0},
      {"Star", kInt64Min, [](SaveData& s) { return s.Star(); }, 0},
      {"HighScore", kInt64Max, [](SaveData& s) { return s.HighScore(); }, kCounterMax},
      {"HighScore", std::string("99999999999999999999"), [](SaveData& s) { return s.HighScore(); }, 30},
      {"TotalScore", kInt64Max, [](SaveData& s) { return s.TotalScore(); }, 999'999'999'999'999LL},
      {"ContinueScore", kInt64Max, [](SaveData& s) { return s.ContinueScore(); }, kCounterMax},
      {"ContinueGetCoinNum", std::string("-1"), [](SaveData& s) { return s.ContinueGetCoinNum(); }, 0},
      {"NowLife", INT_MAX, [](SaveData& s) { return s.NowLife(); }, 10},
      {"NowLife", -3, [](SaveData& s) { return s.NowLife(); }, 0},
      {"ContinueLife", INT_MAX, [](SaveData& s) { return s.ContinueLife(); }, 10},
      {"MaxLife", INT_MIN, [](SaveData& s) { return s.MaxLife(); }, 0},
      {"WarpStageId", INT_MIN, [](SaveData& s) { return s.WarpStageId(); }, 1},
      {"WarpStageId", 37, [](SaveData& s) { return s.WarpStageId(); }, 1},
      {"WarpStageId", 36, [](SaveData& s) { return s.WarpStageId(); }, 36},
      {"StartStageId", 0, [](SaveData& s) { return s.StartStageId(); }, 1},
      {"MapViewStageId", INT_MAX, [](SaveData& s) { return s.MapViewStageId(); }, 9999},
      {"ClearStageId", -7, [](SaveData& s) { return s.ClearStageId(); }, 1},
      {"ClearStageCount", INT_MAX, [](SaveData& s) { return s.ClearStageCount(); }, 9999},
      {"PlayCount", INT_MAX, [](SaveData& s) { return s.PlayCount(); }, 9999},
      {"LoginCount", INT_MAX, [](SaveData& s) { return s.LoginCount(); }, 9999},
      {"LifeLimit", 99, [](SaveData& s) { return s.LifeLimit(); }, Life::MAX_UP_COUNT},
      {"GameStartLifeLimit", -1, [](SaveData& s) { return s.GameStartLifeLimit(); }, 0},
      {"PlanetViewLevel", 1000, [](SaveData& s) { return s.PlanetViewLevel(); }, 4},
      {"ContinueStep", 77, [](SaveData& s) { return s.ContinueStep(); }, 0},
      {"ContinueStep", 2, [](SaveData& s) { return s.ContinueStep(); }, 2},
      {"ContinueLoopCount", -5, [](SaveData& s) { return s.ContinueLoopCount(); }, 0},
      {"ContinueClearBonusRank", INT_MAX, [](SaveData& s) { return s.ContinueClearBonusRank(); }, 9999},
      {"ContinueCount", INT_MIN, [](SaveData& s) { return s.ContinueCount(); }, 0},
      {"ResultVisitState", -1, [](SaveData& s) { return s.ResultVisitState(); }, 3},
      {"Tutorial", 5, [](SaveData& s) { return s.Tutorial(); }, 1},
      {"AutoBuy", -9, [](SaveData& s) { return s.AutoBuy(); }, 1},
      {"IsMapNormalMode", 0, [](SaveData& s) { return s.IsMapNormalMode(); }, 0},
      {"IsLimitLifeView", 1.5f, [](SaveData& s) { return s.IsLimitLifeView(); }, 0},  // a float: the default
  };
  for (const Case& c : cases) {
    // Starts each row from an empty store. Leftovers could affect other reads, as
    // GameStartLifeLimit falls back on LifeLimit when it has no value of its own.
    store().removeAll();
    put(c.key, c.stored);
    EXPECT_EQ(c.read(*save), c.expected) << c.key;
    EXPECT_TRUE(store().has(c.key)) << "a read never writes: " << c.key;
  }
}

// Any value other than 0 is on.
// A value that cannot be read is named in one line when the store is opened; one that reads (clamped or not) and
// keys the game does not know are not.
TEST_F(StoredValues, TheValuesThatCannotBeReadAreNamedInOneLine) {
  EXPECT_EQ(SaveData::UnreadableValuesNote(store()), "") << "a fresh store";
  // The flag is true for a wrong type or for text that doesn't parse. Star "-50" isn't named
  // although it reads as 0, because it is a proper number that was only clamped.
  const struct {
    const char* key;
    Stored stored;
    bool named;
  } cases[] = {
      {"HighScore", std::string("abc"), true},
      {"Coin", 12, true},
      {"LoginDate", std::string("13/45/2000 99:99:99 PM"), true},
      {"PresentDate", 5, true},
      {"NowLife", std::string("3"), true},
      {"SEOnOff", std::string("on"), true},
      {"Star", std::string("-50"), false},
      {"TotalScore", kInt64Max, false},
      {"PlayCount", INT_MAX, false},
      {"ShortTimeAdsViewDate", std::string("6/1/2026 12:00:33 PM"), false},
      {"BGMOnOff", 7.5f, false},
      {"NotAGameKey", std::string("anything"), false},
  };
  // All rows are stored together, so the six unreadable values have to share the single line that
  // is checked next.
  for (const auto& c : cases) put(c.key, c.stored);
  const std::string note = SaveData::UnreadableValuesNote(store());
  EXPECT_EQ(note.find('\n'), std::string::npos) << note;
  // An entry starts with its key followed by " (", so the search looks for both. This also catches
  // values that are named but shouldn't be, such as the unknown key.
  for (const auto& c : cases)
    EXPECT_EQ(note.find(std::string(c.key) + " (") != std::string::npos, c.named) << c.key << " in: " << note;
  // Fixes the wording of an entry: the key, then in brackets the stored text in quotes and what is
  // wrong with it.
  EXPECT_NE(note.find("HighScore (\"abc\", not a whole number as text)"), std::string::npos) << note;
}

TEST_F(StoredValues, SoundSwitchesAreOnOrOffWhateverTheFloat) {
  struct Case {
    Stored stored;
    // Anything that isn't equal to 0 is on, and that includes NaN, negative numbers and infinity.
    // The text "off" isn't interpreted: it has the wrong type, so the default of 1 applies. Only a
    // stored 0 turns the sound off.
    float expected;
  } cases[] = {{1e30f, 1.f},
               {-4.f, 1.f},
               {std::numeric_limits<float>::quiet_NaN(), 1.f},
               {std::numeric_limits<float>::infinity(), 1.f},
               {std::string("off"), 1.f},
               {0.f, 0.f}};
  for (const Case& c : cases) {
    put("SEOnOff", c.stored);
    put("BGMOnOff", c.stored);
    EXPECT_EQ(save->SEOnOff(), c.expected);
    EXPECT_EQ(save->BGMOnOff(), c.expected);
  }
}

// Counters at the top of their range take a booked run or a new day without overflowing.
TEST_F(StoredValues, AddingToCountersAtTheirLimitNeverOverflows) {
  // Adding even 1 to these stored limits would overflow if they were used raw. The clamped read
  // has to come before the addition.
  put("Star", kInt64Max);
  put("TotalScore", kInt64Max);
  put("HighScore", kInt64Max);
  put("PlayCount", INT_MAX);
  put("Coin", kInt64Max);
  // The run itself is as large as a counter may be, so the sums go past the range and have to be
  // capped again when written.
  ResultManager::InitData(kCounterMax, kCounterMax, kCounterMax, nullptr);
  EXPECT_EQ(save->Star(), kCounterMax);
  EXPECT_EQ(save->TotalScore(), 999'999'999'999'999LL);
  EXPECT_EQ(save->HighScore(), kCounterMax);
  EXPECT_EQ(save->PlayCount(), 9999);
  EXPECT_LE(save->Coin(), setting->MaxCoin());

  put("LoginCount", INT_MAX);
  // Both dates are the day before the fixture's 3/10/2024, which takes Login down the branch that
  // adds one. INT_MAX reads as 9999, and 9999 + 1 has to end at 9999 again.
  put("LoginDate", std::string("3/9/2024 9:00:00 AM"));
  put("PresentDate", std::string("3/9/2024 9:30:00 AM"));
  save->Login();  // the day after both: the streak grows
  EXPECT_EQ(save->LoginCount(), 9999);
}

}  // namespace
}  // namespace game::test
