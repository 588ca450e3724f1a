// The digit counters: the three layouts, the limits of Set and Add, the coin colour and the result icon.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/stage/field_scene.h"

namespace game::test {
namespace {

// Shown digits in screen order (left to right) with their x, and the depth order.
struct Row {
  std::string digits;
  std::vector<float> xs;
};

template <class C>
Row shownRow(const C& c) {
  std::vector<std::pair<float, std::string>> shown;
  for (int i = 0; i < 10; ++i) {
    eng::GameObject* o = c.NumberObject[size_t(i)].get();
    if (!o || !o->activeSelf()) continue;
    const std::string& s = o->template getComponent<eng::SpriteRenderer>()->sprite;
    shown.push_back({o->localPosition().x, s.substr(s.size() - 1)});
  }
  std::sort(shown.begin(), shown.end(), [](auto& a, auto& b) { return a.first < b.first; });
  Row r;
  for (auto& [x, d] : shown) {
    r.digits += d;
    r.xs.push_back(x);
  }
  return r;
}

using Counters = FieldScene;

TEST_F(Counters, LayoutsPlaceTheDigitsOfTheValue) {
  struct Case {
    int type;
    float offset;
    std::int64_t value;
    Row want;
  };
  const std::vector<Case> cases = {
      {0, 2.f, 1234, {"1234", {0.8f, 1.2f, 1.6f, 2.f}}},  // right-aligned on the offset
      {0, 0.f, 0, {"0", {0.f}}},
      {1, 0.f, 10, {"10", {0.f, 0.4f}}},  // left-aligned from the offset
      {1, -1.f, 9999999999LL, {"9999999999", {-1.f, -0.6f, -0.2f, 0.2f, 0.6f, 1.f, 1.4f, 1.8f, 2.2f, 2.6f}}},
      {2, 5.f, 123, {"123", {-0.6f, -0.2f, 0.2f}}},  // centred; the offset is not used
      {2, 0.f, 7, {"7", {-0.2f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type) + " value " + std::to_string(c.value));
    stars->Type = c.type;
    stars->NumberOffset = {c.offset, 0, 0};
    stars->Set(c.value, kCounterMax);
    const Row got = shownRow(*stars);
    EXPECT_EQ(got.digits, c.want.digits);
    ASSERT_EQ(got.xs.size(), c.want.xs.size());
    for (size_t i = 0; i < got.xs.size(); ++i) EXPECT_NEAR(got.xs[i], c.want.xs[i], 1e-4f) << i;
  }
}

TEST_F(Counters, TheMoreSignificantDigitIsInFrontExactlyWhenHigherPriority) {
  for (int type : {0, 1, 2})
    for (bool higher : {true, false}) {
      SCOPED_TRACE("type " + std::to_string(type) + (higher ? " higher" : " lower"));
      stars->Type = type;
      stars->mIsHigherPriority = higher;
      stars->Set(4321, kCounterMax);
      // The object showing the thousands digit against the one showing the ones digit.
      const int hi = type == 0 ? 3 : 6, lo = type == 0 ? 0 : 9;
      const float zHi = stars->NumberObject[size_t(hi)]->localPosition().z;
      const float zLo = stars->NumberObject[size_t(lo)]->localPosition().z;
      EXPECT_EQ(zHi < zLo, higher);  // smaller z is nearer the camera
      EXPECT_EQ(stars->CountNumber[6], 4);
      EXPECT_EQ(stars->CountNumber[9], 1);
    }
}

TEST_F(Counters, SetAndAddStayWithinTheLimitAndFeedThePerLifeAndPerAnchorCounts) {
  stars->Set(120, 100);
  EXPECT_EQ(stars->Count, 100);
  EXPECT_EQ(stars->CountThisLife, 100);
  EXPECT_EQ(shownRow(*stars).digits, "100");

  stars->Set(90, 100);
  stars->CountThisLife = 5;
  stars->ThisLoopgetCount = 0;
  stars->Add(30, 100);  // passes the limit: the per-life count gets the excess, 90 + 30 - 100
  EXPECT_EQ(stars->Count, 100);
  EXPECT_EQ(stars->CountThisLife, 25);
  EXPECT_EQ(stars->ThisLoopgetCount, 1);
  stars->Add(-40, kCounterMax);  // spending is an Add of a negative amount
  EXPECT_EQ(stars->Count, 60);
  EXPECT_EQ(stars->CountThisLife, -15);
  EXPECT_EQ(stars->ThisLoopgetCount, 2);
  stars->CountThisLife = 95;
  stars->Add(10, 100);
  EXPECT_EQ(stars->CountThisLife, 100);  // the per-life count has the same limit
  stars->ThisLoopEnd();
  EXPECT_EQ(stars->ThisLoopgetCount, 0);
  stars->Reset();
  EXPECT_EQ(stars->Count, 0);
  EXPECT_EQ(shownRow(*stars).digits, "0");
}

TEST_F(Counters, CoinDigitsTakeTheLimitColourExactlyAtTheLimit) {
  gs->_MaxCoin = 50;
  gs->_CoinColor = {1, 1, 1, 1};
  gs->_MaxCoinColor = {1, 0, 0, 1};
  auto colour = [&] { return coins->DigitRenderer(0)->color; };
  coins->Set(49, kCounterMax);
  EXPECT_EQ(colour(), gs->_CoinColor);
  EXPECT_FALSE(coins->IsMaxCount());
  coins->Add(1, gs->MaxCoin());
  EXPECT_EQ(colour(), gs->_MaxCoinColor);
  EXPECT_TRUE(coins->IsMaxCount());
  coins->Add(5, gs->MaxCoin());
  EXPECT_EQ(coins->Count, 50);
  coins->Add(-1, kCounterMax);
  EXPECT_EQ(colour(), gs->_CoinColor);
  gs->_UseCoin = 3;
  coins->Set(2, kCounterMax);
  EXPECT_FALSE(coins->IsLifeBuy());
  coins->Set(3, kCounterMax);
  EXPECT_TRUE(coins->IsLifeBuy());
}

TEST_F(Counters, CoinCounterClampsTheStoredCoinsAtItsFirstFrame) {
  gs->_MaxCoin = 999;
  e.store().setString("Coin", "5000");
  auto* o = e.createObject("Coins2");
  // The scene's coin counter is the singleton; a fresh scene shows the start-up rule.
  e.destroy(&coins->gameObject());
  frames(1);
  auto* c = o->addComponent<CoinCounter>();
  frames(2);
  EXPECT_EQ(save->Coin(), 999);
  EXPECT_EQ(c->Count, 999);
}

TEST_F(Counters, ResultIconFollowsTheLeftmostDigit) {
  eng::GameObject* o = e.createObject("ResultScore");
  eng::GameObject* icon = e.createObject("Icon", o);
  auto* c = o->addComponent<ResultScoreCounter>();
  c->Icon = icon;
  c->Set(5, kCounterMax);
  EXPECT_NEAR(icon->localPosition().x, -0.2f - 1.9f, 1e-4f);
  c->Set(12345, kCounterMax);
  EXPECT_NEAR(icon->localPosition().x, -1.0f - 1.9f, 1e-4f);
}

}  // namespace
}  // namespace game::test
