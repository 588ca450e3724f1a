// Booking a finished run into the save data.
#include <gtest/gtest.h>

#include "../data/data_test_util.h"
#include "game/runend/result_manager.h"

namespace game::test {
namespace {

// Checks how a finished run's score, coins and stars are booked into the save data. Each test
// presets saved values, calls InitData without a result menu and reads the totals back.
class ResultBooking : public DataScene {};

// Stars and total score are added to what was saved (4 + 2 = 6, 100 + 12 = 112), while the coin
// argument is the new balance itself.
TEST_F(ResultBooking, BooksScoreCoinsStarsAndCountsThePlay) {
  save->HighScore(30);
  save->TotalScore(100);
  save->Star(4);
  ResultManager::InitData(12, 57, 2, nullptr);
  EXPECT_EQ(save->ResultTmpScore(), 12);
  EXPECT_EQ(save->Coin(), 57);
  EXPECT_EQ(save->Star(), 6);
  EXPECT_EQ(save->TotalScore(), 112);
  EXPECT_EQ(save->HighScore(), 30);
  EXPECT_FALSE(ResultManager::IsHighScore);
  EXPECT_EQ(save->PlayCount(), 1);
  EXPECT_EQ(store().getString("TotalScore", ""), "112") << "written through at once";
}

TEST_F(ResultBooking, OnlyAStrictlyHigherScoreIsARecord) {
  struct Case {
    std::int64_t high, score;
    bool record;
  };
  // The large pairs lie beyond 32 bits and differ by one, which a float could not tell apart.
  // Records and non-records alternate, so a flag left over from the previous booking would show.
  for (const Case c : {Case{30, 30, false}, Case{30, 31, true}, Case{5000000000LL, 4999999999LL, false},
                       Case{5000000000LL, 5000000001LL, true}}) {
    save->HighScore(c.high);
    ResultManager::InitData(c.score, 0, 0, nullptr);
    EXPECT_EQ(ResultManager::IsHighScore, c.record) << c.high << " vs " << c.score;
    EXPECT_EQ(save->HighScore(), c.record ? c.score : c.high);
  }
}

TEST_F(ResultBooking, PlayCountStopsAt9999) {
  save->PlayCount(9998);
  ResultManager::InitData(0, 0, 0, nullptr);
  EXPECT_EQ(save->PlayCount(), 9999);
  ResultManager::InitData(0, 0, 0, nullptr);
  EXPECT_EQ(save->PlayCount(), 9999);
}

}  // namespace
}  // namespace game::test
