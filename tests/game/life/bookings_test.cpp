// Purchases and rewards on the real file store: each one reaches the disk as one commit, so a process killed in
// the middle never keeps half of it (coins paid without the life, the gift's coins without its date).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/storage/sqlite_store.h"
#include "game/data/gamesetting.h"
#include "game/data/save_data.h"
#include "game/life/ads.h"
#include "game/life/life.h"
#include "game/menu/life_up_controller.h"
#include "game/runend/continue_controller.h"
#include "game/runend/result_controller.h"
#include "tests/engine/storage/store_test_util.h"
#include "tests/game/stage/field_scene.h"

namespace game::test {
namespace {

// Drives purchases and rewards against a real SqliteStore in a temporary directory and counts the
// commits each one makes. Build adds the components the scene lacks, SetUp swaps the store in and
// fixes prices, gifts and coins, and one test walks a table of prepare, act and check steps. The
// commit count is read between prepare and act, so the preparing writes never count.
class Bookings : public FieldScene {
 protected:
  void Build(eng::Engine& en) override {
    ads = en.createObject("Ads")->addComponent<Ads>();
    ads->mDbgFlg = true;
    shop = en.createObject("LifeUp")->addComponent<LifeUpController>();
    offer = en.createObject("ContinueMenu")->addComponent<ContinueController>();
    result = en.createObject("Result")->addComponent<ResultController>();
  }
  void SetUp() override {
    FieldScene::SetUp();
    auto file = eng::SqliteStore::open(dir.file("save.db"));
    // The raw pointer is taken before the engine receives ownership below; it gives access to
    // commits() and is valid only while the engine keeps this store.
    sqlite = dynamic_cast<eng::SqliteStore*>(file.get());
    ASSERT_NE(sqlite, nullptr);
    e.setStore(std::move(file));
    gs->_UseCoin = 1;
    gs->_MaxCoin = 999;
    gs->_AdsGiveCoin = 20;
    gs->_LoginBonusCoinList = {10, 10, 20, 20, 30, 30, 50};
    gs->_LoginBonusStarList = {1, 1, 1, 2, 2, 2, 3};
    gs->_ContinueMaxCount = 1;
    Life::SetUpLife(0);
    // Coins live both in the running counter and in the save, so both start at 50; otherwise a
    // check on the save would not show what the purchase changed.
    coins->Set(50, gs->MaxCoin());
    save->Coin(50);
  }
  void TearDown() override {
    Life::Count(0);
    FieldScene::TearDown();
  }

  eng::test::TempDir dir;
  eng::SqliteStore* sqlite = nullptr;
  Ads* ads = nullptr;
  LifeUpController* shop = nullptr;
  ContinueController* offer = nullptr;
  ResultController* result = nullptr;
};

TEST_F(Bookings, EachPurchaseOrRewardIsOneCommit) {
  struct Case {
    const char* what;
    std::function<void()> prepare, act, check;
  };
  // The cases share one fixture and run in order. Only coins and stars are reset for each, so a
  // case that depends on lives or flags sets them in its own prepare step.
  const Case cases[] = {
      {"a life bought in the shop", [&] { life->Set(3); }, [&] { shop->ItemBuy(); },
       [&] {
         EXPECT_EQ(save->NowLife(), 4);
         // The expected stored maximum is the 4 lives just reached, not the limit of 5.
         EXPECT_EQ(save->MaxLife(), 4);
         EXPECT_EQ(save->Coin(), 49);
       }},
      {"the automatic purchase", [&] { life->Set(2); }, [&] { life->AutoBuy(); },
       [&] {
         EXPECT_EQ(save->NowLife(), 5);
         // From 2 lives to the limit of 5 is three lives at 1 coin each: 50 - 3 = 47, still in one
         // commit.
         EXPECT_EQ(save->Coin(), 47);
       }},
      {"the result video's coins", [&] { save->ResultVisitState(3); }, [&] { ads->Reward(); },
       [&] {
         EXPECT_EQ(save->Coin(), 70);
         EXPECT_EQ(save->ResultVisitState(), 0);
         EXPECT_FALSE(save->IsAdsViewDateOver(Ads::RewardType::RESULT));
       }},
      {"the daily gift", [] {}, [&] { result->GiftButtonClicked(); },
       [&] {
         EXPECT_EQ(save->Coin(), 60);
         EXPECT_EQ(save->Star(), 1);
         EXPECT_FALSE(save->IsPresent());
       }},
      {"a coin continue",
       [&] {
         life->Set(0);
         // Clearing the count leaves room for one continue under _ContinueMaxCount = 1; the price
         // of 20 then leaves 50 - 20 = 30 coins.
         save->ContinueCount(0);
         offer->m_NeedCointNum = 20;
       },
       [&] { offer->ClickUpdate(e.createObject("Coin_Button_on")); },
       [&] {
         EXPECT_EQ(save->Coin(), 30);
         EXPECT_EQ(save->ContinueCount(), 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    coins->Set(50, gs->MaxCoin());
    save->Coin(50);
    save->Star(0);
    c.prepare();
    // SetUp and earlier cases have committed already, so only the difference from here is
    // meaningful.
    const auto before = sqlite->commits();
    c.act();
    EXPECT_EQ(sqlite->commits() - before, 1u);
    c.check();
  }
}

}  // namespace
}  // namespace game::test
