// A booked result and a saved run reach the disk as one transaction each, on the real file store.
#include <gtest/gtest.h>

#include <memory>

#include "engine/storage/sqlite_store.h"
#include "game/life/life.h"
#include "game/runend/result_manager.h"
#include "tests/engine/storage/store_test_util.h"
#include "tests/game/data/data_test_util.h"

namespace game::test {
namespace {

class SaveTransactions : public DataScene {
 protected:
  void SetUp() override {
    DataScene::SetUp();
    auto file = eng::SqliteStore::open(dir.file("save.db"));
    sqlite = dynamic_cast<eng::SqliteStore*>(file.get());
    ASSERT_NE(sqlite, nullptr);
    engine.setStore(std::move(file));
  }
  void TearDown() override { Life::Count(0); }

  eng::test::TempDir dir;
  eng::SqliteStore* sqlite = nullptr;
};

TEST_F(SaveTransactions, ABookedResultIsOneCommit) {
  save->HighScore(30);
  save->TotalScore(100);
  save->Star(4);
  const auto before = sqlite->commits();
  ResultManager::InitData(45, 57, 2, nullptr);  // coins, stars, total, high score and play count all change
  EXPECT_EQ(sqlite->commits() - before, 1u);
  EXPECT_EQ(save->TotalScore(), 145);
  EXPECT_EQ(save->HighScore(), 45);
  EXPECT_EQ(save->PlayCount(), 1);
}

TEST_F(SaveTransactions, TheInterruptedRunSaveIsOneCommit) {
  save->ContinueClearStageCount(2);
  Life::Count(3);
  const auto before = sqlite->commits();
  save->onAppQuit();  // rank, lives and step
  EXPECT_EQ(sqlite->commits() - before, 1u);
  EXPECT_EQ(save->ContinueLife(), 3);
  EXPECT_EQ(save->ContinueStep(), 2);
}

}  // namespace
}  // namespace game::test
