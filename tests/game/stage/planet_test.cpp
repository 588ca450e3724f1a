// Planets: the clear rule, the combo table, the per-anchor flags, removal, the pop-up choice and the payouts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/collider2d.h"
#include "game/score/combo_number.h"
#include "game/score/high_score_number.h"
#include "game/score/total_combo_number.h"
#include "game/stage/bonus_planet_object.h"
#include "game/stage/coin_planet_object.h"
#include "game/stage/planet_object.h"
#include "tests/game/stage/field_scene.h"

namespace game::test {
namespace {

using SE = SoundManager::SE;

// Drives the planets by hand: touch() delivers the anchor contact, and characterAt() moves the
// character and runs the one frame in which the planets react. A clear takes that order: touch, a
// frame below the line, then a frame above it. SetUp gives the rest of what a clear needs, lives
// and an upward swing, so a test changes only what it is about.
class Planets : public FieldScene {
 protected:
  void Build(eng::Engine& en) override {
    eng::GameObject* a = en.createObject("AnchorMark");
    a->setTag("Anchor");
    anchorCollider = a->addComponent<eng::CircleCollider2D>();
  }
  void SetUp() override {
    FieldScene::SetUp();
    Life::Count(3);
    // With no offset the character's own y is what meets the clear line, so the heights in the
    // tests can be compared directly with GetClearPosY().
    gs->_CharacterStarClearOffsetY = 0;
    chara->isUpSwing = true;
    chara->Position({0, -5, 0});
  }

  // A test planet (body radius 1, clear line 0.5 above its centre) whose first frame has run.
  PlanetObject* planet(eng::Vec3 pos, const char* path = "prefab/Planettest") {
    // The PlanetObject sits on a child of the spawned root, so tests that remove a planet destroy
    // its parent, which takes the whole template along.
    eng::GameObject* root = spawn(path, pos, mapRoot);
    frames(1);
    return root->getComponentInChildren<PlanetObject>();
  }
  // Calls the handler directly, so a contact depends neither on where the collider lies nor on a
  // physics step.
  void touch(PlanetObject* p) { p->onTriggerStay(*anchorCollider); }
  // The character's clear line goes to y; then one frame runs.
  void characterAt(float y) {
    chara->Position({0, y, 0});
    frames(1);
  }
  eng::CircleCollider2D* anchorCollider = nullptr;
};

TEST_F(Planets, RisingThroughATouchedPlanetsLineWhileSwingingUpClearsIt) {
  PlanetObject* p = planet({0, 0, 0});
  EXPECT_FLOAT_EQ(p->GetClearPosY(), 0.5f);
  touch(p);
  EXPECT_EQ(sound->count(SE::LOCKON_PLANET), 1);
  touch(p);  // once per anchor
  EXPECT_EQ(sound->count(SE::LOCKON_PLANET), 1);
  characterAt(-1);  // below the line: now armed
  EXPECT_TRUE(p->misCharaBottomStart);
  characterAt(0.5f);  // on the line is not above it
  EXPECT_EQ(p->gameObject().tag(), "DamageObject");
  characterAt(0.6f);
  EXPECT_EQ(p->gameObject().tag(), "ClearStar");
  EXPECT_EQ(stars->Count, 1);
  EXPECT_EQ(sound->count(SE::CLEAR_PLANET), 1);
  EXPECT_TRUE(p->ClearStarObject->activeSelf());
  EXPECT_FALSE(p->RainbowStarObject->activeSelf());
  // The star hangs beside the planet, not under it, so it stays visible although the planet's
  // children are all switched off.
  EXPECT_EQ(p->ClearStarObject->parent(), p->gameObject().parent());
  EXPECT_FALSE(p->Coll->enabled());
  for (auto* ch : p->gameObject().children()) EXPECT_FALSE(ch->activeSelf()) << ch->name();
  EXPECT_TRUE(p->gameObject().activeSelf());
  EXPECT_NE(e.find("Clear_Effect(Clone)"), nullptr);
}

// Each row breaks exactly one condition and keeps the others, so a wrong clear points at the
// condition that was ignored.
TEST_F(Planets, NoClearWithoutEveryCondition) {
  struct Case {
    const char* what;
    bool touched, upSwing, startsAbove;
    int lives;
  };
  const std::vector<Case> cases = {
      {"anchor never touched it", false, true, false, 3},
      {"swinging down", true, false, false, 3},
      {"no life left", true, true, false, 0},
      {"started above the line and never dropped", true, true, true, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlanetObject* p = planet({0, 0, 0});
    Life::Count(c.lives);
    chara->isUpSwing = c.upSwing;
    if (c.touched) touch(p);
    // The last row relies on its place in the list: the character is still at 3 from the row
    // before, above the line at 0.5. As the first row it would start at SetUp's -5, below the
    // line, and no longer test what it names.
    if (!c.startsAbove) characterAt(-1);
    characterAt(2);
    characterAt(3);
    EXPECT_EQ(p->gameObject().tag(), "DamageObject");
    e.destroy(p->gameObject().parent());
    frames(1);
  }
  EXPECT_EQ(stars->Count, 0);
}

// The first clear pays 1 star; the nth after it under the same anchor pays n times _ComboBonus, so
// with 3 the second pays 2 * 3 = 6 and the sixth 6 * 3 = 18. The sound stops changing at COMBO_04.
TEST_F(Planets, ClearsWithinOneAnchorFollowTheComboTable) {
  gs->_ComboBonus = 3;
  struct Row {
    SE se;
    std::int64_t stars;
    const char* tag;
  };
  const std::vector<Row> table = {{SE::CLEAR_PLANET, 1, "ClearStar"}, {SE::COMBO_01, 6, "RainbowStar"},
                                  {SE::COMBO_02, 9, "RainbowStar"},   {SE::COMBO_03, 12, "RainbowStar"},
                                  {SE::COMBO_04, 15, "RainbowStar"},  {SE::COMBO_04, 18, "RainbowStar"}};
  std::vector<PlanetObject*> ps;
  // The lines lie 4 apart, at 4i + 0.5, and the character stops at 4i + 0.6, so each step clears
  // one planet: for i = 2 it stands at 8.6, past 8.5 but short of 12.5.
  for (size_t i = 0; i < table.size(); ++i) ps.push_back(planet({float(i) * 3, float(i) * 4, 0}));
  for (auto* p : ps) touch(p);
  characterAt(-2);
  std::int64_t total = 0;
  for (size_t i = 0; i < table.size(); ++i) {
    SCOPED_TRACE(i);
    // Without this the last row would count COMBO_04 twice, as the row before plays it too.
    sound->se.clear();
    const std::int64_t before = stars->Count;
    characterAt(float(i) * 4 + 0.6f);
    EXPECT_EQ(ps[i]->gameObject().tag(), std::string(table[i].tag));
    EXPECT_EQ(stars->Count - before, table[i].stars);
    EXPECT_EQ(sound->count(table[i].se), 1);
    EXPECT_EQ(ps[i]->RainbowStarObject->activeSelf(), i > 0);
    total += table[i].stars;
  }
  EXPECT_EQ(stars->Count, total);
  // This counts planets, not stars: 6 here against 61 stars.
  EXPECT_EQ(stars->ThisLoopgetCount, int(table.size()));
}

TEST_F(Planets, TwoPlanetsClearedInOneFrameStillMakeACombo) {
  PlanetObject* a = planet({-3, 0, 0});
  PlanetObject* b = planet({3, 0, 0});
  touch(a);
  touch(b);
  characterAt(-1);
  characterAt(1);
  EXPECT_EQ(stars->Count, 1 + 2);
  // Which of the two clears first is left open; only one plain and one rainbow star are required.
  EXPECT_NE(a->gameObject().tag(), b->gameObject().tag());
}

TEST_F(Planets, ANewAnchorForgetsTheFlagsAndATouchedClearStarTurnsRainbowReady) {
  PlanetObject* p = planet({0, 0, 0});
  touch(p);
  characterAt(-1);
  characterAt(1);
  ASSERT_EQ(p->gameObject().tag(), "ClearStar");
  // The flag reads the two inputs: this anchor's touch and the plain star now shown.
  EXPECT_TRUE(p->IsChangeRainbowThisLoop);
  // A new anchor starts with neither a touch nor an armed planet, so both have to happen again.
  EventManager::Send(GameEvent::StartSetAnchor);
  EXPECT_FALSE(p->misHitAnchor);
  EXPECT_FALSE(p->misCharaBottomStart);
  sound->se.clear();
  touch(p);
  EXPECT_TRUE(p->misHitAnchor);
  EXPECT_TRUE(p->IsChangeRainbowThisLoop);
  EXPECT_TRUE(sound->se.empty());  // silently
  // The star is still plain, but the touch is forgotten, and the flag needs both.
  EventManager::Send(GameEvent::StartSetAnchor);
  EXPECT_FALSE(p->IsChangeRainbowThisLoop);
  // A rainbow star never takes the flag.
  p->gameObject().setTag("RainbowStar");
  touch(p);
  EXPECT_FALSE(p->misHitAnchor);
}

TEST_F(Planets, APlanetFarBelowTheAnchorGoesWithItsTemplateRoot) {
  // The limit is 100 - 40 = 60, so the roots at 60.5 and 59.5 lie half a unit to either side of
  // it.
  gs->_DestroyPlanetPosY = 40;
  anchor->Position({0, 100, 0});
  // A Ref turns false once its object is destroyed, where a plain pointer would dangle.
  eng::Ref<eng::GameObject> keepRoot = spawn("prefab/Planettest", {0, 60.5f, 0}, mapRoot);
  eng::Ref<eng::GameObject> dropRoot = spawn("prefab/Planettest", {0, 59.5f, 0}, mapRoot);
  frames(1);
  EXPECT_TRUE(keepRoot);
  EXPECT_FALSE(dropRoot);
}

TEST_F(Planets, WithoutAColliderTheClearLineIsTheCentre) {
  // The planet is again a child of the root, as planet() expects, but nothing supplies a height,
  // so the line stays at y = 2.
  e.resources().registerTemplate("test/Bare", [](eng::Engine& en, eng::GameObject& root) {
    eng::GameObject* b = en.createObject("Planet", &root);
    b->setTag("DamageObject");
    b->addComponent<PlanetObject>();
  });
  PlanetObject* p = planet({0, 2, 0}, "test/Bare");
  EXPECT_EQ(p->DamageCollidHigh, 0.f);
  EXPECT_FALSE(p->Coll);
  EXPECT_FLOAT_EQ(p->GetClearPosY(), 2.f);
  touch(p);
  characterAt(1);
  characterAt(2.1f);  // clearing a planet without a collider is fine too
  EXPECT_EQ(p->gameObject().tag(), "ClearStar");
}

// A plain clear adds 1: from 4 it reaches the best of 5 without beating it, from 5 it makes 6 and
// does. In a combo the high score pop-up marks the moment of passing, so a run already at 9 gets
// the combo number.
TEST_F(Planets, ThePopupFollowsTheHighScore) {
  struct Case {
    const char* what;
    std::int64_t start, high;
    int combo;  // planets already cleared in this anchor
    const char* popup;
  };
  const std::vector<Case> cases = {
      {"plain clear at or below the best", 4, 5, 0, "TotalComboNumber(Clone)"},
      {"plain clear above the best", 5, 5, 0, "HighScoreNumber(Clone)"},
      {"combo staying below the best", 0, 50, 1, "ComboNumber(Clone)"},
      {"combo passing the best", 4, 5, 1, "HighScoreNumber(Clone)"},
      {"combo already above the best", 9, 5, 1, "ComboNumber(Clone)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    save->HighScore(c.high);
    stars->Set(c.start, kCounterMax);
    // Stands in for planets cleared earlier under this anchor, so one real clear is enough to make
    // a combo.
    stars->ThisLoopgetCount = c.combo;
    PlanetObject* p = planet({0, 0, 0});
    // Pop-ups of earlier rows may still be there, so the check is for one more child and looks at
    // the last.
    const size_t before = pops->gameObject().childCount();
    touch(p);
    characterAt(-1);
    characterAt(1);
    ASSERT_EQ(size_t(pops->gameObject().childCount()), before + 1);
    EXPECT_EQ(pops->gameObject().children().back()->name(), c.popup);
    e.destroy(p->gameObject().parent());
    frames(1);
  }
}

TEST_F(Planets, BonusAndCoinPlanetsPayOnClearing) {
  gs->_CoinPlanetGetCoinNum = 5;
  // Keeps the coin limit well above the 5 coins paid.
  gs->_MaxCoin = 999;
  e.resources().registerTemplate("test/Bonus", [](eng::Engine& en, eng::GameObject& root) {
    eng::GameObject* b = en.createObject("Planet", &root);
    b->setTag("DamageObject");
    b->addComponent<BonusPlanetObject>();  // 100 percent: always the star piece
    b->addComponent<eng::CircleCollider2D>()->radius = 1;
  });
  e.resources().registerTemplate("test/Coin", [](eng::Engine& en, eng::GameObject& root) {
    eng::GameObject* b = en.createObject("Planet", &root);
    b->setTag("DamageObject");
    b->addComponent<CoinPlanetObject>();
    b->addComponent<eng::CircleCollider2D>()->radius = 1;
  });
  PlanetObject* bonus = planet({-3, 0, 0}, "test/Bonus");
  PlanetObject* coin = planet({3, 0, 0}, "test/Coin");
  save->StarPiece(0);
  touch(bonus);
  touch(coin);
  // Both lines are at 0.5, so the steps to -1 and 1 arm and clear the two planets together, and
  // each must still pay its own reward once.
  characterAt(-1);
  characterAt(1);
  EXPECT_EQ(save->StarPiece(), 1);
  EXPECT_EQ(sound->count(SE::STAR_PIECE), 1);
  EXPECT_NE(e.find("StarPiece_Effect(Clone)"), nullptr);
  EXPECT_EQ(coins->Count, 5);
  EXPECT_EQ(sound->count(SE::GOLD), 1);
  EXPECT_NE(e.find("Clear_Coin(Clone)"), nullptr);
}

}  // namespace
}  // namespace game::test
