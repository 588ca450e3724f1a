// The stage generator: the stage order over the loops, run starts from the map and from a saved run, the saved
// progress, template choice, placement, coins, scrolling and meteors, and the stage titles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/physics/collider2d.h"
#include "game/score/clear_bonus_manager.h"
#include "game/stage/bg_controller.h"
#include "game/stage/coin_object.h"
#include "game/stage/meteor_object.h"
#include "game/stage/stage_object_manager.h"
#include "tests/game/stage/field_scene.h"

namespace game::test {
namespace {

using Param = StageObjectManager::StargeParameter;

const char* const kNames[18] = {"1a", "2a",  "3a",  "4a",  "m1a", "5a",  "6a",  "7a",  "8a",
                                "9a", "c1a", "10a", "11a", "12a", "13a", "14a", "m2a", "15a"};

// 145 areas named after their stages, as the generator indexes them.
std::vector<Param> stageList(const std::string& folderOverride = {}) {
  std::vector<Param> list(StageObjectManager::PARAM_NUM);
  for (int i = 0; i < StageObjectManager::PARAM_NUM; ++i) {
    Param& p = list[size_t(i)];
    p.ObjectCount = 1;
    p.ObjectScaleMin = p.ObjectScaleMax = 1;
    p.ObjectDistMin = 2;
    p.ObjectDistMax = 1;
    const int stage = i == 0 ? 0 : ((i - 1) / 4) % 18;
    p.BGName = folderOverride.empty() ? std::string(kNames[stage]) + (i >= 73 ? "HD" : "") : folderOverride;
    p.BGTexName = "BG01";
  }
  return list;
}

// A plain object of radius 1 and a gimmick of radius 2, each with its size on the root's collider.
void registerTestFolder(eng::Engine& e, const std::string& folder, bool plain, bool gimmick) {
  auto add = [&](const std::string& name, float r) {
    e.resources().registerTemplate("prefab/Stage/BG1/" + folder + "/" + name, [r](eng::Engine&, eng::GameObject& root) {
      root.addComponent<eng::CircleCollider2D>()->radius = r;
      root.setLocalScale({1.5f, 1.5f, 1.5f});
    });
  };
  if (plain) add("05-Plain", 1.f);
  if (gimmick) add("1-Gi_Bar", 2.f);
  // The draw never reaches the last unit of the total, so a mix ends with a plain object of weight 2 or more.
  if (plain && gimmick) add("3-Plain_z", 1.f);
}

class StageScene : public FieldScene {
 protected:
  // Runs the generator's task only when the list is filled before the scene's first frame.
  std::vector<Param> initialList;
  void Build(eng::Engine& en) override {
    registerTestFolder(en, "mix", true, true);
    registerTestFolder(en, "plain", true, false);
    registerTestFolder(en, "gimmick", false, true);
    en.createObject("UICamera");
    bg = en.createObject("BGController")->addComponent<BGController>();
    stage = en.createObject("StageObjectManager")->addComponent<StageObjectManager>();
    stage->mStargeParamList = initialList;
  }
  // A sequence driven by hand from the run start, with the save values a run starts from.
  void startSequence(int warp, bool normal, int continueStep = 0) {
    stage->mStargeParamList = stageList();
    save->WarpStageId(warp);
    save->IsMapNormalMode(normal ? 1 : 0);
    save->ContinueStep(continueStep);
    stage->StartStageSequence();
  }
  std::vector<int> areas(int n) {
    std::vector<int> out{stage->mStageListNum};
    for (int i = 1; i < n; ++i) {
      stage->NextArea();
      out.push_back(stage->mStageListNum);
    }
    return out;
  }
  BGController* bg = nullptr;
  StageObjectManager* stage = nullptr;
};

std::vector<int> range(int from, int to) {
  std::vector<int> v;
  for (int i = from; i <= to; ++i) v.push_back(i);
  return v;
}

// The first entries of the stages of one shuffled loop, checked to be four consecutive areas each.
std::vector<int> stageStarts(const std::vector<int>& a, size_t from) {
  std::vector<int> starts;
  for (size_t s = 0; s < 18; ++s) {
    const size_t i = from + 4 * s;
    starts.push_back(a[i]);
    for (int k = 1; k < 4; ++k) EXPECT_EQ(a[i + size_t(k)], a[i] + k) << "area " << i + size_t(k);
  }
  return starts;
}

TEST_F(StageScene, ANormalRunPlaysTheOpeningStageThenNormalThenHardThenShuffledLoops) {
  startSequence(1, true);
  constexpr int kLoops = 12;
  const std::vector<int> a = areas(73 + 72 * (kLoops - 1));
  std::vector<int> expect = range(0, 144);
  EXPECT_EQ(std::vector<int>(a.begin(), a.begin() + 145), expect);
  std::vector<int> hard;
  for (int k = 0; k < 18; ++k) hard.push_back(73 + 4 * k);
  int previousFirst = 141;  // loop 2 must not begin with the hard list's last stage
  for (int loop = 2; loop < kLoops; ++loop) {
    std::vector<int> starts = stageStarts(a, size_t(145 + 72 * (loop - 2)));
    EXPECT_NE(starts.front(), previousFirst) << "loop " << loop;
    previousFirst = starts.front();
    std::sort(starts.begin(), starts.end());
    EXPECT_EQ(starts, hard) << "loop " << loop << " plays every hard stage once";
  }
  EXPECT_EQ(stage->mLoopCount, kLoops - 1);
  EXPECT_EQ(save->WarpStageId(), 1);
  EXPECT_EQ(save->StartStageId(), 1);
}

TEST_F(StageScene, ARunFromTheMapStartsAtItsStageWithFourAreasPerStage) {
  struct Case {
    int warp;
    bool normal;
    int firstEntry, loop, nextStageEntry, nextLoop;
  };
  const std::vector<Case> cases = {
      {1, false, 73, 1, 77, 1},    // hard mode starts in loop 1
      {5, true, 17, 0, 21, 0},     // normal stage 5: entry 4 * 4 + 1
      {18, true, 69, 0, 73, 1},    // the last normal stage leads into the hard loop
      {7, false, 97, 1, 101, 1},   // hard stage 7: entry 73 + 4 * 6
      {18, false, 141, 1, -1, 2},  // after the last hard stage the shuffled loops begin
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("warp " + std::to_string(c.warp) + (c.normal ? " normal" : " hard"));
    stage->mLoopCount = 0;
    startSequence(c.warp, c.normal);
    EXPECT_EQ(stage->mLoopCount, c.loop);
    const std::vector<int> a = areas(5);
    EXPECT_EQ(a[0], c.firstEntry);
    EXPECT_EQ(a[3], c.firstEntry + 3);
    if (c.nextStageEntry >= 0) EXPECT_EQ(a[4], c.nextStageEntry);
    else EXPECT_NE(a[4], 141);
    EXPECT_EQ(stage->mLoopCount, c.nextLoop);
    EXPECT_EQ(save->StartStageId(), c.warp);
    EXPECT_EQ(save->ClearStageCount(), (c.normal ? 0 : 18) + c.warp);
    EXPECT_EQ(save->WarpStageId(), 1) << "the warp is used up";
  }
}

TEST_F(StageScene, SavedProgressIsWrittenAndRestoredWithTheRun) {
  coins->Set(321, 9999999999LL);
  stars->Set(45, 9999999999LL);
  save->HighScore(80);
  save->StarPiece(2);
  pops->IsHighScore(false);
  stage->mLoopCount = 3;
  stage->mContinueClearStageCount = 7;
  stage->SaveContinueData();
  EXPECT_EQ(save->ContinueGetCoinNum(), 321);
  EXPECT_EQ(save->ContinueScore(), 45);
  EXPECT_EQ(save->ContinueHighScore(), 80);
  EXPECT_FALSE(save->IsContinueHighScore());
  EXPECT_EQ(save->ContinueLoopCount(), 3);
  EXPECT_EQ(save->ContinueClearStageCount(), 7);
  EXPECT_EQ(save->ContinueStarPiece(), 2);

  // A relaunch: everything the run changed is gone until the saved values are reflected back.
  save->ContinueLife(2);
  save->ContinueClearBonusRank(4);
  coins->Set(0, 9999999999LL);
  stars->Set(0, 9999999999LL);
  save->HighScore(0);
  save->StarPiece(0);
  pops->IsHighScore(true);
  stage->mLoopCount = 0;
  auto* bonus = e.createObject("Bonus")->addComponent<ClearBonusManager>();
  frames(1);
  stage->RefrectionContinueData();
  EXPECT_EQ(coins->Count, 321);
  EXPECT_EQ(stars->Count, 45);
  EXPECT_EQ(save->HighScore(), 80);
  EXPECT_EQ(Life::Count(), 2);
  EXPECT_EQ(bonus->Token(), 4);
  EXPECT_FALSE(pops->IsHighScore());
  EXPECT_EQ(stage->mLoopCount, 3);
  EXPECT_EQ(save->StarPiece(), 2);

  stage->ClearContinueData();
  EXPECT_EQ(save->ContinueGetCoinNum(), 0);
  EXPECT_EQ(save->ContinueScore(), 0);
  EXPECT_EQ(save->ContinueHighScore(), 80);
  EXPECT_TRUE(save->IsContinueHighScore());
  EXPECT_EQ(save->ContinueLife(), 3);
  EXPECT_EQ(save->ContinueLoopCount(), 0);
  EXPECT_EQ(save->ClearStageCount(), 1);
}

// The saved high score is the stored one as it stood at the stage title, so the restore never lowers the best
// score: a saved copy that no longer reads (changed from outside) leaves it as it is.
TEST_F(StageScene, ARestoredRunNeverLowersTheHighScore) {
  save->HighScore(500);
  e.store().setString("ContinueHighScore", "not a number");
  stage->RefrectionContinueData();
  EXPECT_EQ(save->HighScore(), 500);
}

// The same for the coins: a saved copy that no longer reads leaves the coins owned on the counter (which the
// result books), not none; one that reads is the run's, even below the coins owned (a continue was paid).
TEST_F(StageScene, ARestoredRunKeepsTheOwnedCoinsWhenItsCopyNoLongerReads) {
  save->Coin(150);
  const struct {
    const char* stored;
    std::int64_t counted;
  } cases[] = {{"garbage", 150}, {"", 150}, {"120", 120}};
  for (const auto& c : cases) {
    e.store().setString("ContinueGetCoinNum", c.stored);
    stage->RefrectionContinueData();
    EXPECT_EQ(coins->Count, c.counted) << '"' << c.stored << '"';
  }
  e.store().remove("ContinueGetCoinNum");
  stage->RefrectionContinueData();
  EXPECT_EQ(coins->Count, 150) << "absent";
}

TEST_F(StageScene, AResumedRunRestartsAtTheFirstStageOfItsSavedLoop) {
  struct Case {
    int loop;
    int firstEntry;
    int areasInFirstStage;
  };
  for (const Case& c : std::vector<Case>{{0, 0, 5}, {1, 73, 4}, {2, 73, 4}, {5, 73, 4}}) {
    SCOPED_TRACE("saved loop " + std::to_string(c.loop));
    save->ContinueLoopCount(c.loop);
    save->ContinueClearStageCount(9);
    save->ContinueScore(12);
    stage->mLoopCount = 0;
    stage->mDrawStageId = 1;
    startSequence(1, true, 2);
    EXPECT_EQ(stage->mLoopCount, c.loop);
    EXPECT_EQ(stars->Count, 12);
    EXPECT_EQ(stage->mContinueClearStageCount, 9);
    const std::vector<int> a = areas(c.areasInFirstStage + 1);
    EXPECT_EQ(a[0], c.firstEntry);
    const int next = a.back();
    if (c.loop == 0) EXPECT_EQ(next, 5);
    else if (c.loop == 1) EXPECT_EQ(next, 77);
    else {
      // The shuffle puts the resumed stage first, and play goes on with its second position.
      EXPECT_EQ(stage->mShuffleStageList[0], 73);
      EXPECT_EQ(next, stage->mShuffleStageList[1]);
      EXPECT_EQ(stage->mLoopCount, c.loop) << "finishing the resumed stage does not start a new loop";
    }
  }
}

TEST_F(StageScene, TemplateWeightsComeFromTheNameAndTheDrawNeverReachesTheTotal) {
  struct W {
    const char* name;
    int weight;
  };
  for (const W& w : std::vector<W>{{"3-Planet", 3},
                                   {"Planet", 1},
                                   {"x-Planet", 1},
                                   {"12-Gi_a-b", 12},
                                   {"-Gi", 1},
                                   {"05-Planet", 5},
                                   {"3a-Planet", 1}})
    EXPECT_EQ(StageObjectManager::WeightFromName(w.name), w.weight) << w.name;

  eng::GameObject* a = e.resources().loadTemplate("prefab/Stage/BG1/mix/05-Plain");
  eng::GameObject* b = e.resources().loadTemplate("prefab/Stage/BG1/mix/1-Gi_Bar");
  Param p;
  p.BGName = "two";
  stage->mdictLoadObjs["two"] = {{a, 1}, {b, 1}};
  for (int i = 0; i < 200; ++i) ASSERT_EQ(stage->SelectCreateObject(p), a);
  p.BGName = "one";
  stage->mdictLoadObjs["one"] = {{b, 1}};
  for (int i = 0; i < 50; ++i) ASSERT_EQ(stage->SelectCreateObject(p), b);
  // Weights 1 and 3: the second is drawn about two times in three (a in 1 .. 3, never 4).
  p.BGName = "weighted";
  stage->mdictLoadObjs["weighted"] = {{a, 1}, {b, 3}};
  int second = 0;
  for (int i = 0; i < 3000; ++i) second += stage->SelectCreateObject(p) == b;
  EXPECT_NEAR(second / 3000.0, 2.0 / 3.0, 0.04);
}

TEST_F(StageScene, GimmicksAreCentredAndKeepTheirScaleAndObjectsKeepTheirSpacing) {
  stage->maproot = mapRoot;
  stage->mdictLoadObjs.clear();
  for (const char* f : {"mix", "plain", "gimmick"}) {
    std::vector<StageObjectManager::PlaObject> list;
    for (eng::GameObject* t : e.resources().loadAllTemplates(std::string("prefab/Stage/BG1/") + f))
      list.push_back({t, StageObjectManager::WeightFromName(t->name())});
    stage->mdictLoadObjs[f] = list;
  }
  Param p;
  p.ObjectScaleMin = 0.6f;
  p.ObjectScaleMax = 1.2f;
  p.ObjectDistMin = 1.5f;
  p.ObjectDistMax = 2.f;
  p.BGName = "mix";
  stage->LastObjectDataSet(stage->CreateInitSettingObject(p));
  int gimmicks = 0, plainAfterGimmick = 0;
  for (int i = 0; i < 300; ++i) {
    const float prevTop = stage->LastObjColliderSize * stage->LastObjlocalScale.x;
    const eng::Vec3 prevPos = stage->lastObjPos;
    const bool afterGimmick = stage->LastObjName.find("Gi_") != std::string::npos;
    eng::GameObject* o = stage->CreateSettingObject(p);
    ASSERT_NE(o, nullptr);
    const eng::Vec3 pos = o->localPosition();
    const bool gimmick = o->name().find("Gi_") != std::string::npos;
    // A gimmick's own scale does not enter its spacing (it counts as scale 1); the next object sees it.
    const float R = o->getComponent<eng::CircleCollider2D>()->radius * (gimmick ? 1.f : o->localScale().x);
    const float gap = prevTop + R + p.ObjectDistMin;
    if (gimmick) {
      ++gimmicks;
      EXPECT_EQ(pos.x, 0.f);
      EXPECT_EQ(o->localScale().x, 1.5f) << "a gimmick keeps its template scale";
      EXPECT_GE(pos.y - prevPos.y, gap - 1e-4f);
    } else {
      EXPECT_LE(std::fabs(pos.x), gs->MapObjectPosXMax());
      EXPECT_GE(o->localScale().x, p.ObjectScaleMin);
      EXPECT_LE(o->localScale().x, p.ObjectScaleMax);
      if (afterGimmick) {
        ++plainAfterGimmick;
        EXPECT_GE(pos.y - prevPos.y, gap - 1e-4f) << "the object after a gimmick clears it vertically";
      }
      EXPECT_GT(std::hypot(pos.x - prevPos.x, pos.y - prevPos.y), gap - 1e-4f);
    }
    stage->LastObjectDataSet(o);
  }
  EXPECT_GT(gimmicks, 10);
  EXPECT_GT(plainAfterGimmick, 5);
}

TEST_F(StageScene, CoinsFollowTheAreasChance) {
  stage->maproot = mapRoot;
  stage->CoinPrefab = e.resources().loadTemplate("prefab/common/Coin");
  for (int chance : {100, 0}) {
    SCOPED_TRACE("Coin " + std::to_string(chance));
    for (eng::GameObject* c : mapRoot->children()) e.destroy(c);
    frames(1);
    auto list = stageList("plain");
    for (Param& p : list) {
      p.Coin = chance;
      p.ObjectCount = 6;
    }
    stage->mStargeParamList = list;
    stage->mdictLoadObjs.clear();
    stage->mdictLoadObjs["plain"] = {{e.resources().loadTemplate("prefab/Stage/BG1/plain/05-Plain"), 5}};
    stage->IsInitSeeting = true;
    anchor->Position({0, 1000, 0});  // everything is within reach
    gs->_DestroyPlanetPosY = 1e6f;   // and nothing is removed for lying below the anchor
    stage->startTask(stage->StargeObjectSetting(list[0]));
    frames(10);
    const int coinCount = int(mapRoot->getComponentsInChildren<CoinObject>(true).size());
    EXPECT_EQ(stage->mStageObjectCount, 6);
    EXPECT_EQ(coinCount, chance == 100 ? 6 : 0);
  }
}

TEST_F(StageScene, TheFieldReachesThirtyAboveTheAnchorHoweverFarTheRootHasScrolled) {
  stage->maproot = mapRoot;
  stage->mdictLoadObjs["plain"] = {{e.resources().loadTemplate("prefab/Stage/BG1/plain/05-Plain"), 5}};
  Param p = stageList("plain")[0];
  p.ObjectCount = 1000;
  for (float scrolled : {0.f, 50.f}) {
    SCOPED_TRACE("scrolled " + std::to_string(scrolled));
    for (eng::GameObject* c : mapRoot->children()) e.destroy(c);
    frames(1);
    mapRoot->setPosition({0, -scrolled, 0});
    anchor->Position({0, 10, 0});
    stage->IsInitSeeting = false;
    stage->startTask(stage->StargeObjectSetting(p), "area");
    frames(60);
    stage->stopTask("area");
    float top = -1e9f;
    for (eng::GameObject* c : mapRoot->children()) top = std::max(top, c->position().y);
    // Placement stops at the first object more than 30 above the anchor; spacing here is under 6.
    EXPECT_GT(top, 10.f + 30.f);
    EXPECT_LT(top, 10.f + 30.f + 6.f);
  }
}

class RunningStage : public StageScene {
 protected:
  void SetUp() override {
    initialList = stageList("plain");
    for (Param& p : initialList) {
      p.ObjectCount = 3;
      p.MeteorTimeMin = 0.5f;
      p.MeteorTimeMax = 0.5f;
      p.MeteorSpdMin = p.MeteorSpdMax = 0.01f;
      p.MeteorSizeMin = p.MeteorSizeMax = 0.5f;
    }
    // The opening area drops no meteors, and its wide spacing keeps it going until the anchor climbs.
    initialList[0].MeteorTimeMin = 0;
    initialList[0].ObjectDistMin = 100;
    StageScene::SetUp();
  }
  int meteors() { return int(mapRoot->getComponentsInChildren<MeteorObject>(true).size()); }
};

TEST_F(RunningStage, TheFieldScrollsAndMeteorsFallOnlyOncePlayHasStarted) {
  frames(30);
  EXPECT_EQ(mapRoot->position().y, 0.f);
  EXPECT_EQ(meteors(), 0);
  EXPECT_EQ(stage->mStageListNum, 0);

  EventManager::Send(GameEvent::StartSetAnchor);
  frames(60);
  EXPECT_NEAR(mapRoot->position().y, -gs->MapRootMoveSpeed(), 1e-3f) << "one second of scrolling";
  EXPECT_EQ(meteors(), 0) << "the opening area has MeteorTimeMin 0";

  // Into the next areas, which drop one meteor every half second.
  anchor->Position({0, 1000, 0});
  frames(3);
  ASSERT_GE(stage->mStageListNum, 1);
  const int before = meteors();
  frames(61);
  EXPECT_GE(meteors() - before, 2);

  EventManager::Send(GameEvent::GameOver);
  const float stopped = mapRoot->position().y;
  const int atOver = meteors();
  frames(60);
  EXPECT_EQ(mapRoot->position().y, stopped);
  EXPECT_LE(meteors(), atOver) << "no new meteors after game over";
}

// A stage table naming a template folder that holds nothing is outside input gone wrong: said once, naming the
// folder, however many areas name it and however often the scene is built; those areas place nothing.
class UnknownFolderStage : public StageScene {
 protected:
  void SetUp() override {
    initialList = stageList("plain");
    initialList[5].BGName = initialList[9].BGName = "no-such-folder";
    testing::internal::CaptureStderr();
    StageScene::SetUp();
    said = testing::internal::GetCapturedStderr();
  }
  std::string said;
};

TEST_F(UnknownFolderStage, IsWarnedOnceByNameAndItsAreasPlaceNothing) {
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find("prefab/Stage/BG1/no-such-folder"), std::string::npos) << said;
  EXPECT_NE(said.find("[warning]"), std::string::npos) << "printed without --log: " << said;
  EXPECT_TRUE(stage->mdictLoadObjs.at("no-such-folder").empty());

  testing::internal::CaptureStderr();
  e.loadScene(0);
  frames(2);
  const std::string again = testing::internal::GetCapturedStderr();
  EXPECT_EQ(again.find("no-such-folder"), std::string::npos) << again;
}

// The game's own stage folders and titles.
class TitledStage : public StageScene {
 protected:
  void SetUp() override {
    initialList = stageList();
    StageScene::SetUp();
  }
  void Build(eng::Engine& en) override {
    if (!en.resources().hasTemplate("prefab/StageTitle/StageTitle01")) content::registerStagePrefabs(en);
    StageScene::Build(en);
  }
};

TEST_F(TitledStage, StageTitlesShowFromTheSecondStageAndCountTheStages) {
  chara->Position({0, 100000, 0});  // every title is due as soon as its stage begins
  anchor->Position({0, 100000, 0});
  save->ClearStageId(0);
  const int counted = save->ClearStageCount();
  // The opening stage (entries 0 to 4) and stages 2 and 3, then the first area of stage 4.
  for (int i = 0; i < 400 && stage->mStageListNum < 14; ++i) frames(1);
  ASSERT_GE(stage->mStageListNum, 14);
  ASSERT_LT(stage->mStageListNum, 17);
  EXPECT_EQ(stage->mClearStageCount, 1 + 3);
  EXPECT_EQ(stage->mContinueClearStageCount, 3);
  EXPECT_EQ(save->ClearStageCount(), counted + 3);
  EXPECT_EQ(save->ClearStageId(), 4);
  EXPECT_EQ(save->ContinueClearStageCount(), 3);
  // The titles go under the UI camera; game over removes the one shown.
  ASSERT_NE(stage->mStageTitle.get(), nullptr);
  EXPECT_EQ(stage->mStageTitle->parent(), e.find("UICamera"));
  EXPECT_EQ(stage->mStageTitle->name(), "StageTitle04(Clone)");
  EventManager::Send(GameEvent::GameOver);
  frames(1);
  EXPECT_EQ(stage->mStageTitle.get(), nullptr);
}

}  // namespace
}  // namespace game::test
