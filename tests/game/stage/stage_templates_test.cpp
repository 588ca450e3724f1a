// The game's own stage templates: every cluster can be locked whole by one anchor set at its middle and cleared
// as one combo, its members never overlap and its size collider encloses them; the weights make clusters
// commoner in later stages; the spinner leaves room beside it to pass.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/scenes/scenes.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/stage/planet_object.h"
#include "game/stage/stage_object_manager.h"
#include "tests/game/stage/field_scene.h"

namespace game::test {
namespace {

const char* const kNames[18] = {"1a", "2a",  "3a",  "4a",  "m1a", "5a",  "6a",  "7a",  "8a",
                                "9a", "c1a", "10a", "11a", "12a", "13a", "14a", "m2a", "15a"};

std::string folder(int stage, bool hard) {
  return std::string("prefab/Stage/BG1/") + kNames[stage] + (hard ? "HD" : "");
}

bool isCluster(const std::string& path) {
  return path.find("-Pair") != std::string::npos || path.find("-Trio") != std::string::npos ||
         path.find("-Quad") != std::string::npos;
}

class StageTemplates : public FieldScene {
 protected:
  void Build(eng::Engine& en) override {
    content::registerStagePrefabs(en);
    eng::GameObject* a = en.createObject("AnchorMark");
    a->setTag("Anchor");
    grip = a->addComponent<eng::CircleCollider2D>();
    grip->radius = content::kAnchorTouchRadius;
  }
  void SetUp() override {
    FieldScene::SetUp();
    Life::Count(3);
    gs->_CharacterStarClearOffsetY = 0;
    chara->isUpSwing = true;
  }
  eng::CircleCollider2D* grip = nullptr;
};

// The smallest and the largest scale any area of the stage table draws.
constexpr float kScales[] = {0.45f, 1.15f};

TEST_F(StageTemplates, OneAnchorAtAClustersMiddleLocksEveryMemberAndOneRiseClearsThemAsACombo) {
  int clusters = 0;
  for (bool hard : {false, true})
    for (int s = 0; s < 18; ++s)
      for (const std::string& path : e.resources().templatePaths(folder(s, hard))) {
        if (!isCluster(path)) continue;
        for (float scale : kScales) {
          SCOPED_TRACE(path + " at scale " + std::to_string(scale));
          ++clusters;
          EventManager::Send(GameEvent::StartSetAnchor);  // a fresh anchor: the planets forget the last one
          stars->ThisLoopEnd();                           // ... and the combo count starts again
          eng::GameObject* root = spawn(path.c_str(), {0, 0, 0}, mapRoot);
          root->setLocalScale({scale, scale, scale});
          chara->Position({0, -20, 0});
          frames(1);
          const std::vector<PlanetObject*> members = root->getComponentsInChildren<PlanetObject>();
          ASSERT_GE(members.size(), 2u);
          const float enclosing = root->getComponent<eng::CircleCollider2D>()->radius * scale;
          for (size_t i = 0; i < members.size(); ++i) {
            const eng::Vec2 p = members[i]->Position().xy();
            const float r = members[i]->DamageCollidHigh * members[i]->gameObject().lossyScale().x;
            // The anchor's touch circle at the middle reaches into every member.
            EXPECT_LT(p.length() - r, content::kAnchorTouchRadius - 0.1f);
            EXPECT_LE(p.length() + r, enclosing + 1e-3f) << "the size collider encloses the cluster";
            for (size_t j = i + 1; j < members.size(); ++j)
              EXPECT_GT((members[j]->Position().xy() - p).length(), 2 * r + 0.1f) << "members stay apart";
            members[i]->onTriggerStay(*grip);
            EXPECT_TRUE(members[i]->misHitAnchor);
          }
          // She rises past the whole cluster on one swing.
          chara->Position({0, -enclosing - 1, 0});
          frames(1);
          const std::int64_t before = stars->Count;
          chara->Position({0, enclosing + 1, 0});
          frames(1);
          EXPECT_EQ(stars->ThisLoopgetCount, int(members.size()));
          // One plain star and then combo stars: 2, 3, 4 ... with the bonus factor.
          std::int64_t expected = 1;
          for (size_t k = 1; k < members.size(); ++k) expected += gs->ComboBonus() * std::int64_t(k + 1);
          EXPECT_EQ(stars->Count - before, expected);
          e.destroy(root);
          frames(1);
        }
      }
  EXPECT_GT(clusters, 36) << "every stage has clusters";
}

// Weighted share of clusters in a folder.
float clusterShare(eng::Engine& e, int stage, bool hard) {
  int all = 0, clusters = 0;
  for (const std::string& path : e.resources().templatePaths(folder(stage, hard))) {
    const std::string name = path.substr(path.rfind('/') + 1);
    const int w = StageObjectManager::WeightFromName(name);
    all += w;
    if (isCluster(path)) clusters += w;
  }
  return all > 0 ? float(clusters) / float(all) : 0.f;
}

TEST_F(StageTemplates, ClustersGrowCommonerStageByStageAndCommonestInTheHardStages) {
  float last = 0;
  for (int s = 0; s < 18; ++s) {
    const float share = clusterShare(e, s, false);
    EXPECT_GE(share, last - 1e-4f) << "stage " << s + 1;
    EXPECT_GT(share, 0.f) << "stage " << s + 1;
    last = share;
  }
  EXPECT_LT(clusterShare(e, 0, false), clusterShare(e, 17, false));
  for (int s = 0; s < 18; ++s) EXPECT_GE(clusterShare(e, s, true), clusterShare(e, s, false)) << "stage " << s + 1;
}

TEST_F(StageTemplates, EveryFolderStartsWithANeverDrawnMarkerAndEndsWithAPlainPlanet) {
  for (bool hard : {false, true})
    for (int s = 0; s < 18; ++s) {
      const std::vector<std::string> paths = e.resources().templatePaths(folder(s, hard));
      ASSERT_GE(paths.size(), 4u);
      EXPECT_EQ(StageObjectManager::WeightFromName(paths.front().substr(paths.front().rfind('/') + 1)), 0);
      // It stands at the start height for a frame: nothing of it may show.
      eng::GameObject* marker = spawn(paths.front().c_str(), {0, 0, 0}, mapRoot);
      EXPECT_TRUE(marker->getComponentsInChildren<eng::SpriteRenderer>(true).empty()) << paths.front();
      EXPECT_NE(marker->getComponent<eng::CircleCollider2D>(), nullptr) << "its size sets the first spacing";
      e.destroy(marker);
      EXPECT_NE(paths.back().find("Planet_"), std::string::npos) << paths.back();
    }
}

TEST_F(StageTemplates, TheSpinnerLeavesAPassBesideIt) {
  eng::GameObject* root = spawn((folder(17, true) + "/2-Gi_Spinner").c_str(), {0, 0, 0}, mapRoot);
  frames(1);
  float reach = 0;
  for (eng::CircleCollider2D* c : root->getComponentsInChildren<eng::CircleCollider2D>()) {
    if (c->gameObject().tag() != "DamageObject") continue;
    reach = std::max(reach, c->gameObject().position().xy().length() + c->radius);
  }
  ASSERT_GT(reach, 0.f);
  // The character's centre moves within |x| < 6.23 and her box is 0.7 wide: at least two of her widths on
  // each side, whichever way the arms point.
  EXPECT_GT(6.23f - reach, 2 * 0.7f + 0.35f);
}

}  // namespace
}  // namespace game::test
