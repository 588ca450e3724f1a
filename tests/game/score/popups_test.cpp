// The combo, score and high-score pop-ups: digit layout, the first high-score pop-up, and their lifetime.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/score/combo_number.h"
#include "game/score/high_score_number.h"
#include "game/score/total_combo_number.h"
#include "tests/game/stage/field_scene.h"

namespace game::test {
namespace {

using Popups = FieldScene;

std::vector<float> shownXs(const NumberRow& row) {
  std::vector<float> xs;
  for (auto& r : row)
    if (RowShown(r)) xs.push_back(r->gameObject().localPosition().x);
  return xs;
}
std::vector<std::string> shownSprites(const NumberRow& row) {
  std::vector<std::string> out;
  for (auto& r : row)
    if (RowShown(r)) out.push_back(r->sprite);
  return out;
}

template <class T>
T* lastPopup(eng::GameObject& manager) {
  T* found = nullptr;
  for (auto* ch : manager.children())
    if (!ch->isDestroying())
      if (auto* t = ch->getComponent<T>()) found = t;
  return found;
}

TEST_F(Popups, ComboPopupPutsTheStarsAtTheRightAndThePlusBeforeThem) {
  pops->ComboCountDisp(2, 4, {3, 5, 0});
  auto* p = lastPopup<ComboNumber>(pops->gameObject());
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->gameObject().position().x, 3.f);
  EXPECT_EQ(p->gameObject().position().z, -10.f);
  EXPECT_EQ(shownXs(p->ComboNumberSprite), std::vector<float>{-0.43f});
  EXPECT_EQ(shownSprites(p->ComboNumberSprite), std::vector<std::string>{"digit2"});
  EXPECT_EQ(shownXs(p->NumberSprite), std::vector<float>{0.f});
  EXPECT_EQ(shownSprites(p->NumberSprite), std::vector<std::string>{"digit4"});
  EXPECT_FLOAT_EQ(p->PlusSprite->gameObject().localPosition().x, -0.25f);

  pops->ComboCountDisp(12, 36, {0, 0, 0});
  p = lastPopup<ComboNumber>(pops->gameObject());
  const std::vector<float> combo = shownXs(p->ComboNumberSprite);  // ones first, higher places to the left
  ASSERT_EQ(combo.size(), 2u);
  EXPECT_FLOAT_EQ(combo[0], -0.43f);
  EXPECT_FLOAT_EQ(combo[1], -0.68f);
  EXPECT_EQ(shownSprites(p->ComboNumberSprite), (std::vector<std::string>{"digit2", "digit1"}));
  EXPECT_EQ(shownSprites(p->NumberSprite), (std::vector<std::string>{"digit3", "digit6"}));
  EXPECT_FLOAT_EQ(p->PlusSprite->gameObject().localPosition().x, -0.5f);
}

TEST_F(Popups, ScorePopupCentresItsDigitsWhateverTheirNumber) {
  pops->TotalComboCountDisp(123, {0, 0, 0});
  auto* p = lastPopup<TotalComboNumber>(pops->gameObject());
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->gameObject().position().z, -30.f);
  const std::vector<float> xs = shownXs(p->NumberSprite);
  ASSERT_EQ(xs.size(), 3u);
  EXPECT_NEAR(xs[0], -0.275f, 1e-5f);
  EXPECT_NEAR(xs[1], -0.025f, 1e-5f);
  EXPECT_NEAR(xs[2], 0.225f, 1e-5f);
  EXPECT_EQ(shownSprites(p->NumberSprite), (std::vector<std::string>{"digit1", "digit2", "digit3"}));
  // Each digit in front of (nearer than) its right neighbour.
  float prevZ = -1e9f;
  for (auto& r : p->NumberSprite)
    if (RowShown(r)) {
      EXPECT_GT(r->gameObject().localPosition().z, prevZ);
      prevZ = r->gameObject().localPosition().z;
    }
}

TEST_F(Popups, ZeroShowsNoDigitInAnyRow) {
  pops->ComboCountDisp(0, 0, {});
  pops->TotalComboCountDisp(0, {});
  pops->HighScoreDisp(0, {});
  auto* c = lastPopup<ComboNumber>(pops->gameObject());
  auto* t = lastPopup<TotalComboNumber>(pops->gameObject());
  auto* h = lastPopup<HighScoreNumber>(pops->gameObject());
  ASSERT_TRUE(c && t && h);
  EXPECT_TRUE(shownXs(c->NumberSprite).empty());
  EXPECT_TRUE(shownXs(c->ComboNumberSprite).empty());
  EXPECT_TRUE(shownXs(t->NumberSprite).empty());
  EXPECT_TRUE(shownXs(h->NumberSprite).empty());
}

TEST_F(Popups, OnlyTheFirstHighScorePopupIsTheFullOne) {
  ASSERT_TRUE(pops->IsHighScore());
  pops->HighScoreDisp(31, {});
  auto* first = lastPopup<HighScoreNumber>(pops->gameObject());
  EXPECT_FALSE(pops->IsHighScore());
  EXPECT_EQ(sound->count(SoundManager::SE::HISCORE), 1);
  EXPECT_TRUE(first->HighScoreSprite->gameObject().activeSelf());
  EXPECT_EQ(first->NumberSprite.back()->color, first->BeforeHighScoreColor);

  pops->HighScoreDisp(32, {});
  auto* later = lastPopup<HighScoreNumber>(pops->gameObject());
  ASSERT_NE(later, first);
  EXPECT_EQ(sound->count(SoundManager::SE::HISCORE), 1);
  EXPECT_FALSE(later->HighScoreSprite->gameObject().activeSelf());
  EXPECT_EQ(later->NumberSprite.back()->color, later->AfterHighScoreColor);
}

TEST_F(Popups, PopupsAreGoneAfterTheirTime) {
  pops->ComboCountDisp(2, 2, {});
  pops->TotalComboCountDisp(5, {});
  eng::Ref<eng::GameObject> combo = &lastPopup<ComboNumber>(pops->gameObject())->gameObject();
  eng::Ref<eng::GameObject> score = &lastPopup<TotalComboNumber>(pops->gameObject())->gameObject();
  // 0.7 s is 42 frames; the score pop-up waits one frame more before its 0.7 s.
  int comboGone = 0, scoreGone = 0;
  for (int f = 1; f <= 60 && !(comboGone && scoreGone); ++f) {
    frames(1);
    if (!combo && !comboGone) comboGone = f;
    if (!score && !scoreGone) scoreGone = f;
  }
  EXPECT_GE(comboGone, 42);
  EXPECT_LE(comboGone, 43);
  EXPECT_GE(scoreGone, comboGone);
  EXPECT_LE(scoreGone, comboGone + 1);
}

}  // namespace
}  // namespace game::test
