// Lives: counts and limits, the last-life marker, damage and invincibility, game over, buying and recovery.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/render/sprite_renderer.h"
#include "game/stage/meteor_object.h"
#include "game/swing/test_user_character.h"
#include "tests/game/stage/field_scene.h"

namespace game::test {
namespace {

class Lives : public FieldScene {
 protected:
  void Build(eng::Engine&) override {
    life->gameObject().addComponent<eng::SpriteRenderer>();
    for (int n = 0; n <= 10; ++n) life->StarLifeSpriteList.push_back("life" + std::to_string(n));
  }
  void SetUp() override {
    FieldScene::SetUp();
    Life::SetUpLife(0);
    gs->_InvincibleTime = 1.f;
    gs->_NormalDamage = 1;
  }
  // A meteor that hits the character now, as the swing controller reports it.
  eng::Ref<DamageBase> hit() {
    eng::GameObject* m = spawn("prefab/common/MeteorObject", {0, 50, 0}, mapRoot);
    auto* d = m->getComponent<MeteorObject>();
    d->mLimitTime = 100;  // only Life removes it here
    DamageEventArgs args;
    args.DamageObject = d;
    EventManager::Send(GameEvent::Damage, &args);
    return eng::Ref<DamageBase>(d);
  }
  bool marker() const { return bool(life->mLastOneLife); }
  std::string icon() const { return life->gameObject().getComponent<eng::SpriteRenderer>()->sprite; }
};

TEST_F(Lives, SetKeepsValuesAboveTheLimitButNotBelowZero) {
  life->Set(7);
  EXPECT_EQ(Life::Count(), 7);  // above MaxLife() 5: stored unchanged
  EXPECT_TRUE(Life::IsMaxLife());
  EXPECT_EQ(icon(), "life7");
  life->Set(-3);
  EXPECT_EQ(Life::Count(), 0);
  EXPECT_EQ(icon(), "life0");
  life->Set(15);
  EXPECT_EQ(icon(), "life10");  // the icon list ends at the largest limit
  for (auto [set, want] : std::vector<std::pair<int, int>>{{9, 5}, {5, 5}, {3, 3}, {-1, -1}}) {
    Life::SetUpLife(set);
    EXPECT_EQ(Life::UpCount(), want);
  }
  Life::SetUpLife(4);
  Life::AddUpLife(3);
  EXPECT_EQ(Life::UpCount(), 5);
  EXPECT_EQ(Life::MaxLife(), 10);
}

TEST_F(Lives, TheLastLifeMarkerIsThereExactlyWhileOneLifeIsLeft) {
  life->Set(1);
  ASSERT_TRUE(marker());
  EXPECT_EQ(life->mLastOneLife->parent(), &life->gameObject());
  EXPECT_EQ(life->mLastOneLife->localPosition(), (eng::Vec3{0, 0, -6}));
  eng::Ref<eng::GameObject> first = life->mLastOneLife;
  life->Set(1);  // re-created, never two
  frames(1);
  EXPECT_FALSE(first);
  EXPECT_TRUE(marker());
  life->Add(1);
  EXPECT_FALSE(marker());
  hit();
  EXPECT_EQ(Life::Count(), 1);
  EXPECT_TRUE(marker());
}

TEST_F(Lives, DamageWhileInvincibleOrPausedRemovesTheHazardAtOnceAndCostsNothing) {
  life->Set(3);
  eng::Ref<DamageBase> first = hit();
  EXPECT_EQ(Life::Count(), 2);
  EXPECT_FLOAT_EQ(life->InvincibleTime(), 1.f);
  EXPECT_EQ(sentCount(GameEvent::Damaged), 1);
  EXPECT_FALSE(first->Dead());  // removed 0.1 s after a counted hit
  frames(5);
  EXPECT_TRUE(first);
  frames(2);
  EXPECT_FALSE(first);

  eng::Ref<DamageBase> second = hit();  // still invincible
  EXPECT_EQ(Life::Count(), 2);
  EXPECT_TRUE(second->Dead());
  EXPECT_EQ(sentCount(GameEvent::Damaged), 1);

  frames(60);
  EXPECT_EQ(life->InvincibleTime(), 0.f);
  pause->IsPause = true;
  eng::Ref<DamageBase> third = hit();
  EXPECT_EQ(Life::Count(), 2);
  EXPECT_TRUE(third->Dead());
  pause->IsPause = false;

  // The swing character's own invincibility after a continue protects as well.
  e.destroy(&chara->gameObject());
  frames(1);
  auto* continued = e.createObject("PlayerChara")->addComponent<TestUserCharacter>();
  ASSERT_EQ(UserCharacter::InstanceOrNull(), continued);
  continued->IsInvincible = true;
  eng::Ref<DamageBase> fourth = hit();
  EXPECT_EQ(Life::Count(), 2);
  EXPECT_TRUE(fourth->Dead());
  continued->IsInvincible = false;
  hit();
  EXPECT_EQ(Life::Count(), 1);

  // A record without an object, or with one already dead, is ignored.
  DamageEventArgs none;
  EventManager::Send(GameEvent::Damage, &none);
  EventManager::Send(GameEvent::Damage, nullptr);
  frames(60);
  DamageEventArgs dead;
  dead.DamageObject = second;  // already gone
  EventManager::Send(GameEvent::Damage, &dead);
  EXPECT_EQ(Life::Count(), 1);
}

TEST_F(Lives, TheLastHitSendsGameOverBeforeDamaged) {
  life->Set(1);
  stars->CountThisLife = 12;
  gs->_BGMChangeStarCount = 10;
  sent.clear();
  hit();
  EXPECT_EQ(Life::Count(), 0);
  std::vector<GameEvent> order;
  for (GameEvent ev : sent)
    if (ev == GameEvent::GameOver || ev == GameEvent::Damaged) order.push_back(ev);
  EXPECT_EQ(order, (std::vector<GameEvent>{GameEvent::GameOver, GameEvent::Damaged}));
  EXPECT_EQ(stars->CountThisLife, 0);
  ASSERT_FALSE(sound->bgm.empty());
  EXPECT_EQ(sound->bgm.back().first, SoundManager::BGM::MAIN);  // back from the rich track
  EXPECT_FALSE(marker());
}

// A hit costs NormalDamage lives but leaves no fewer than none, so the one life a continue adds is a life to
// play with; a hit that ends the run raises game over however much it cost.
TEST_F(Lives, AHitNeverLeavesTheCountBelowZero) {
  struct Case {
    int damage, before, after;
    bool gameOver;
  };
  const Case cases[] = {{1, 2, 1, false}, {3, 5, 2, false}, {2, 1, 0, true}, {4, 3, 0, true}, {3, 3, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "damage " << c.damage << " from " << c.before);
    gs->_NormalDamage = c.damage;
    life->Set(c.before);
    frames(90);  // past the invincibility of the previous case
    sent.clear();
    hit();
    EXPECT_EQ(Life::Count(), c.after);
    EXPECT_EQ(sentCount(GameEvent::GameOver), c.gameOver ? 1 : 0);
    EXPECT_EQ(icon(), "life" + std::to_string(c.after));
    life->Add(1);  // what a continue adds
    EXPECT_EQ(Life::Count(), c.after + 1);
  }
}

TEST_F(Lives, SettingAnAnchorThatCostsALifeStopsAtZero) {
  gs->_UserActionExpendLife = true;
  life->Set(1);
  for (int i = 0; i < 3; ++i) EventManager::Send(GameEvent::StartSetAnchor, nullptr);
  EXPECT_EQ(Life::Count(), 0);
}

TEST_F(Lives, AutoBuyBuysUpToTheLimitAndStoresTheResult) {
  gs->_UseCoin = 1;
  life->Set(4);
  coins->Set(3, kCounterMax);
  life->AutoBuy();
  EXPECT_EQ(Life::Count(), 5);
  EXPECT_EQ(coins->Count, 2);
  EXPECT_EQ(save->NowLife(), 5);
  EXPECT_EQ(save->MaxLife(), 5);
  EXPECT_EQ(save->Coin(), 2);
  gs->_UseCoin = 3;
  life->Set(1);
  life->AutoBuy();  // 2 coins buy nothing
  EXPECT_EQ(Life::Count(), 1);
  EXPECT_EQ(coins->Count, 2);
}

TEST_F(Lives, RecoveryRestoresOneLifePerIntervalUntilTheLimit) {
  gs->_RecoveryIntervalTime = 0;
  life->Set(2);
  life->RecoveryLife();
  EXPECT_EQ(Life::Count(), 3);  // the first step runs at once
  frames(1);
  EXPECT_EQ(Life::Count(), 4);
  frames(1);
  EXPECT_EQ(Life::Count(), 5);
  frames(5);
  EXPECT_EQ(Life::Count(), 5);
  EXPECT_EQ(save->NowLife(), 5);
  EXPECT_EQ(sound->count(gs->RecoveryLifeSE()), 3);

  gs->_RecoveryIntervalTime = 0.5f;
  life->Set(3);
  life->RecoveryLife();
  EXPECT_EQ(Life::Count(), 4);
  frames(29);
  EXPECT_EQ(Life::Count(), 4);
  frames(2);
  EXPECT_EQ(Life::Count(), 5);
}

TEST_F(Lives, CreationTakesTheSavedLivesButAtLeastTheStartingLives) {
  gs->_InitLife = 3;
  save->LifeLimit(7);
  for (auto [saved, want] : std::vector<std::pair<int, int>>{{1, 3}, {6, 6}}) {
    save->NowLife(saved);
    e.destroy(&life->gameObject());
    frames(1);
    eng::GameObject* o = e.createObject("Life2");
    auto* l = o->addComponent<Life>();
    EXPECT_EQ(Life::Count(), want);
    EXPECT_EQ(Life::UpCount(), 5);
    life = l;
  }
}

}  // namespace
}  // namespace game::test
