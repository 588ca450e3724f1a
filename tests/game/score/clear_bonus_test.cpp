// Score milestones: one per frame in order, the life cap, nothing after the last life, and a restored Token.
#include <gtest/gtest.h>

#include <vector>

#include "game/score/clear_bonus_manager.h"
#include "tests/game/stage/field_scene.h"

namespace game::test {
namespace {

using Types = ClearBonusManager::BonusTypes;

// Fixture with three milestones in ascending order: 3 coins at 10 stars, 3 star chips at 30, 3
// lives at 50. `banners` lists the display objects in the same order, so banners[0] belongs to the
// milestone at 10.
class Milestones : public FieldScene {
 protected:
  void Build(eng::Engine& en) override {
    bonus = en.createObject("Bonus")->addComponent<ClearBonusManager>();
    const std::vector<std::pair<int, Types>> list = {{10, Types::Coin}, {30, Types::StarChip}, {50, Types::Life}};
    for (auto [at, type] : list) {
      ClearBonusManager::BonusParameter p;
      p.ClearCount = at;
      p.Type = type;
      p.Num = 3;
      p.DispObject = en.createObject("Banner" + std::to_string(at));
      banners.push_back(p.DispObject.get());
      bonus->mBonusParameterList.push_back(p);
    }
  }
  void SetUp() override {
    // The base set-up has to come first: the lines below use the banners that Build collects and
    // the scene's counters.
    FieldScene::SetUp();
    for (auto* b : banners) b->setActive(false);
    Life::SetUpLife(0);
    life->Set(3);
    gs->_MaxCoin = 999;
    save->Star(0);
  }
  ClearBonusManager* bonus = nullptr;
  std::vector<eng::GameObject*> banners;
};

TEST_F(Milestones, AJumpPastSeveralMilestonesPaysThemOnConsecutiveFrames) {
  // 9 is one short of the first milestone, so three frames pay nothing.
  stars->Set(9, kCounterMax);
  frames(3);
  EXPECT_EQ(bonus->Token(), 0);
  // 55 passes 10, 30 and 50 at once, yet each frame pays one entry and moves Token on by one.
  stars->Set(55, kCounterMax);
  frames(1);
  EXPECT_EQ(bonus->Token(), 1);
  EXPECT_EQ(coins->Count, 3);
  EXPECT_TRUE(banners[0]->activeSelf());
  frames(1);
  EXPECT_EQ(bonus->Token(), 2);
  EXPECT_EQ(save->Star(), 3);
  EXPECT_FALSE(banners[0]->activeSelf());  // cut short by the next one
  EXPECT_TRUE(banners[1]->activeSelf());
  frames(1);
  EXPECT_EQ(bonus->Token(), 3);
  EXPECT_EQ(Life::Count(), 6);
  EXPECT_EQ(sound->count(SoundManager::SE::BONUS), 3);
  frames(60);
  EXPECT_FALSE(banners[2]->activeSelf());  // after mBonusDispTime
  EXPECT_EQ(bonus->Token(), 3);
}

TEST_F(Milestones, ALifeRewardStopsAtTheLargestLimit) {
  // Token counts the entries already paid, so 2 leaves the life reward at 50 as the next.
  bonus->Token(2);
  // 9 + 3 would give 12; the limit holds it at 10.
  life->Set(9);
  stars->Set(50, kCounterMax);
  frames(1);
  EXPECT_EQ(Life::Count(), 10);
}

TEST_F(Milestones, ALifeRewardOnTheLastLifeTakesItsMarkerAway) {
  bonus->Token(2);
  life->Set(1);
  ASSERT_TRUE(life->mLastOneLife);
  stars->Set(50, kCounterMax);
  frames(1);
  EXPECT_EQ(Life::Count(), 4);
  EXPECT_FALSE(life->mLastOneLife);
}

TEST_F(Milestones, NothingIsPaidWithNoLifeLeft) {
  life->Set(0);
  // 100 is past every milestone, so only the lack of a life can hold the payment back.
  stars->Set(100, kCounterMax);
  frames(5);
  EXPECT_EQ(bonus->Token(), 0);
  EXPECT_EQ(coins->Count, 0);
}

TEST_F(Milestones, ARestoredTokenNeverPaysTheEarlierMilestonesAgain) {
  bonus->Token(2);
  // 40 is past the milestones at 10 and 30 but short of 50, so a payment here could only be a
  // repeated one.
  stars->Set(40, kCounterMax);
  frames(5);
  EXPECT_EQ(coins->Count, 0);
  EXPECT_EQ(save->Star(), 0);
  stars->Set(50, kCounterMax);
  frames(1);
  EXPECT_EQ(Life::Count(), 6);
}

}  // namespace
}  // namespace game::test
