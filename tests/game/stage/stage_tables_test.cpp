// The stage generator's template tables across scene builds: whatever a manager takes over from the one before
// it (or from the tables made before the first frame) must be what looking them up afresh gives.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "game/core/event_manager.h"
#include "game/stage/stage_object_manager.h"

namespace game::test {
namespace {

using Param = StageObjectManager::StargeParameter;

// Builds an area list with two entries per folder, so every list holds repeated folder names that
// must end up as one table each.
std::vector<Param> areas(const std::vector<std::string>& folders) {
  std::vector<Param> list;
  for (const std::string& f : folders) {
    Param p;
    p.ObjectCount = 1;
    p.BGName = f;
    list.push_back(p);
    list.push_back(p);  // the areas of a stage share their folder
  }
  return list;
}

class StageTables : public ::testing::Test {
 public:
  // Templates and the scene are registered once per test. The scene's builder captures the
  // fixture, so each load reads the current list and folder, and a case changes the next build by
  // changing those members.
  void SetUp() override {
    add("plain/05-Plain");
    add("plain/2-Small");
    add("mix/1-Gi_Bar");
    add("mix/3-Plain_z");
    add("gimmick/1-Gi_Bar");
    // The same folder names exist under BG2 with other templates, so a table kept from BG1 after a
    // switch shows up as a mismatch.
    add("plain/5-Other", "BG2");
    add("mix/1-Other", "BG2");
    // Only titles 01 and 03 exist, so the title check covers empty slots as well as filled ones.
    for (const char* t : {"prefab/StageTitle/StageTitle01", "prefab/StageTitle/StageTitle03",
                          "prefab/common/MeteorObject", "prefab/common/Coin"})
      e.resources().registerTemplate(t, [](eng::Engine&, eng::GameObject&) {});
    e.registerScene(0, "tables", [this](eng::Engine& en) {
      en.createObject("GameSystem")->addComponent<EventManager>();
      stage = en.createObject("StageObjectManager")->addComponent<StageObjectManager>();
      // The list and the folder are set inside the builder, before build() runs the frame after
      // which the tables are read.
      stage->mStargeParamList = list;
      stage->mStargeFolderName = folder;
    });
  }
  void add(const std::string& path, const std::string& in = "BG1") {
    // The template body is empty because the tests compare only which template object is listed
    // and the weight its name gives.
    e.resources().registerTemplate("prefab/Stage/" + in + "/" + path, [](eng::Engine&, eng::GameObject&) {});
  }
  void build() {
    e.loadScene(0);
    e.frame();
    ASSERT_NE(stage, nullptr);
  }
  // The tables as a fresh look-up gives them now.
  void expectFresh(const std::string& when) {
    std::map<std::string, std::vector<std::pair<eng::GameObject*, int>>> want;
    for (const Param& p : list) {
      // Repeated folders are looked up once; the default list names "plain" four times but expects
      // one entry for it.
      if (want.count(p.BGName)) continue;
      auto& w = want[p.BGName];
      for (eng::GameObject* t : e.resources().loadAllTemplates("prefab/Stage/" + folder + "/" + p.BGName))
        w.push_back({t, StageObjectManager::WeightFromName(t->name())});
    }
    // The manager's table is copied into plain pointers and numbers so that the two maps can be
    // compared directly, including the order of templates within a folder.
    std::map<std::string, std::vector<std::pair<eng::GameObject*, int>>> got;
    for (const auto& [name, templates] : stage->mdictLoadObjs) {
      auto& g = got[name];
      for (const auto& t : templates) g.push_back({t.obj.get(), t.weight});
    }
    // Whole maps are compared, so a folder left over from an earlier list fails just as a missing
    // one does.
    EXPECT_EQ(got, want) << when;
    for (int i = 0; i < StageObjectManager::STAGE_NUM; ++i) {
      // Titles count from 1 with two digits: i = 0 gives StageTitle01 and i = 9 gives
      // StageTitle10.
      const std::string path = "prefab/StageTitle/StageTitle" + std::string(i < 9 ? "0" : "") + std::to_string(i + 1);
      // Asking hasTemplate first makes an unregistered title expect a null slot.
      eng::GameObject* title = e.resources().hasTemplate(path) ? e.resources().loadTemplate(path) : nullptr;
      EXPECT_EQ(stage->mStageTitlePrefabList[size_t(i)].get(), title) << when << ", title " << i + 1;
    }
  }

  eng::Engine e;
  std::vector<Param> list = areas({"plain", "mix", "plain"});
  std::string folder = "BG1";
  StageObjectManager* stage = nullptr;
};

TEST_F(StageTables, EveryBuildStartsWithTheTablesALookUpGivesNow) {
  struct Case {
    const char* what;
    // Runs while stage still points to the manager of the previous build, so a case can damage the
    // tables that the next manager might take over.
    std::function<void(StageTables&)> between;  // after one build, before the next
  };
  // clang-format off
  const std::vector<Case> cases = {
      {"nothing changed", [](StageTables&) {}},
      {"a template registered", [](StageTables& t) { t.add("plain/4-Wide"); }},
      {"the table edited", [](StageTables& t) { t.stage->mdictLoadObjs["plain"][0].weight = 99; }},
      {"a folder list emptied", [](StageTables& t) { t.stage->mdictLoadObjs["mix"].clear(); }},
      {"a title dropped", [](StageTables& t) { t.stage->mStageTitlePrefabList[0] = nullptr; }},
      {"another folder named", [](StageTables& t) { t.list = areas({"plain", "gimmick"}); }},
      {"a folder fewer", [](StageTables& t) { t.list = areas({"gimmick"}); }},
      {"a folder more", [](StageTables& t) { t.list = areas({"plain", "mix", "gimmick"}); }},
      {"another stage folder", [](StageTables& t) { t.folder = "BG2"; }},
      {"back to the first", [](StageTables& t) { t.folder = "BG1"; }},
  };
  // clang-format on
  build();
  expectFresh("first build");
  // The cases share one engine and build on each other, so their order matters: "plain/4-Wide"
  // stays registered for all later cases, and "back to the first" only means something after the
  // switch to BG2.
  for (const Case& c : cases) {
    c.between(*this);
    build();
    expectFresh(c.what);
    // And once more with nothing changed in between.
    build();
    // The repeat build follows a build with the same inputs, so tables taken over unchanged must
    // also be right after every kind of change.
    expectFresh(std::string(c.what) + ", then nothing");
  }
}

TEST_F(StageTables, TablesMadeBeforeTheFirstFrameAreTheFirstBuildsOwn) {
  struct Case {
    const char* what;
    std::vector<std::string> prepared;  // the list they were made for
    std::function<void(StageTables&)> then;
  };
  // The scene uses the fixture's own list in every case. Tables prepared for "gimmick" therefore
  // must not reach it, and "mix/7-Late", registered after the preparation, must still appear.
  const std::vector<Case> cases = {
      {"the same list", {"plain", "mix", "plain"}, [](StageTables&) {}},
      {"another list", {"gimmick"}, [](StageTables&) {}},
      {"a template registered after", {"plain", "mix", "plain"}, [](StageTables& t) { t.add("mix/7-Late"); }},
  };
  for (const Case& c : cases) {
    // Preparing comes before the scene load, and the change in between is what could make the
    // prepared tables stale.
    StageObjectManager::PrepareTables(e, areas(c.prepared));
    c.then(*this);
    build();
    expectFresh(c.what);
  }
}

}  // namespace
}  // namespace game::test
