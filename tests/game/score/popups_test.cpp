// The combo, score and high-score pop-ups: digit layout, the first high-score pop-up, and their lifetime.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/score/combo_number.h"
#include "game/score/high_score_number.h"
#include "game/score/total_combo_number.h"
#include "tests/game/stage/field_scene.h"

namespace game::test {
namespace {

using Popups = FieldScene;

// Gives the local x of the shown digits in the row's own order, without sorting by position. The
// expectations therefore also pin which way a row is stored.
std::vector<float> shownXs(const NumberRow& row) {
  std::vector<float> xs;
  for (auto& r : row)
    if (RowShown(r)) xs.push_back(r->gameObject().localPosition().x);
  return xs;
}
// Walks the row in the same order as shownXs, so equal indices in the two results mean the same
// digit.
std::vector<std::string> shownSprites(const NumberRow& row) {
  std::vector<std::string> out;
  for (auto& r : row)
    if (RowShown(r)) out.push_back(r->sprite);
  return out;
}

// Goes through the manager's direct children and keeps overwriting the match, so the last live one
// of type T wins. Pop-ups already being destroyed are skipped; the result is null when none is
// left.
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
  // The request had z 0: the pop-up keeps the x of the place but sets its own depth, -10 here and
  // -30 for the score pop-up.
  EXPECT_EQ(p->gameObject().position().z, -10.f);
  EXPECT_EQ(shownXs(p->ComboNumberSprite), std::vector<float>{-0.43f});
  EXPECT_EQ(shownSprites(p->ComboNumberSprite), std::vector<std::string>{"digit2"});
  EXPECT_EQ(shownXs(p->NumberSprite), std::vector<float>{0.f});
  EXPECT_EQ(shownSprites(p->NumberSprite), std::vector<std::string>{"digit4"});
  EXPECT_FLOAT_EQ(p->PlusSprite->gameObject().localPosition().x, -0.25f);

  // Two digits in both rows show the spacing of 0.25: the combo's tens digit sits at -0.43 - 0.25
  // = -0.68, and the plus moves from -0.25 to -0.5 to clear the wider number.
  pops->ComboCountDisp(12, 36, {0, 0, 0});
  p = lastPopup<ComboNumber>(pops->gameObject());
  const std::vector<float> combo = shownXs(p->ComboNumberSprite);  // ones first, higher places to the left
  ASSERT_EQ(combo.size(), 2u);
  EXPECT_FLOAT_EQ(combo[0], -0.43f);
  EXPECT_FLOAT_EQ(combo[1], -0.68f);
  EXPECT_EQ(shownSprites(p->ComboNumberSprite), (std::vector<std::string>{"digit2", "digit1"}));
  // This row is stored with the highest place first, the opposite of the combo row above.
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
  // Neighbours are 0.25 apart around a middle digit at -0.025, so the outer two lie at -0.275 and
  // 0.225.
  EXPECT_NEAR(xs[0], -0.275f, 1e-5f);
  EXPECT_NEAR(xs[1], -0.025f, 1e-5f);
  EXPECT_NEAR(xs[2], 0.225f, 1e-5f);
  EXPECT_EQ(shownSprites(p->NumberSprite), (std::vector<std::string>{"digit1", "digit2", "digit3"}));
  // Each digit in front of (nearer than) its right neighbour.
  float prevZ = -1e9f;
  // The row runs from left to right, so z has to grow with every shown digit; the very low start
  // value lets the first one pass.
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
  // All three pop-ups must exist even for zero, and the lines below dereference them.
  ASSERT_TRUE(c && t && h);
  EXPECT_TRUE(shownXs(c->NumberSprite).empty());
  EXPECT_TRUE(shownXs(c->ComboNumberSprite).empty());
  EXPECT_TRUE(shownXs(t->NumberSprite).empty());
  EXPECT_TRUE(shownXs(h->NumberSprite).empty());
}

TEST_F(Popups, OnlyTheFirstHighScorePopupIsTheFullOne) {
  ASSERT_TRUE(pops->IsHighScore());
  // This call uses up the high-score flag, which is why it is checked both before and after.
  pops->HighScoreDisp(31, {});
  auto* first = lastPopup<HighScoreNumber>(pops->gameObject());
  EXPECT_FALSE(pops->IsHighScore());
  EXPECT_EQ(sound->count(SoundManager::SE::HISCORE), 1);
  EXPECT_TRUE(first->HighScoreSprite->gameObject().activeSelf());
  EXPECT_EQ(first->NumberSprite.back()->color, first->BeforeHighScoreColor);

  pops->HighScoreDisp(32, {});
  auto* later = lastPopup<HighScoreNumber>(pops->gameObject());
  // Makes sure the second call made a pop-up of its own; otherwise the checks below would look at
  // the first one again.
  ASSERT_NE(later, first);
  EXPECT_EQ(sound->count(SoundManager::SE::HISCORE), 1);
  EXPECT_FALSE(later->HighScoreSprite->gameObject().activeSelf());
  EXPECT_EQ(later->NumberSprite.back()->color, later->AfterHighScoreColor);
}

TEST_F(Popups, PopupsAreGoneAfterTheirTime) {
  pops->ComboCountDisp(2, 2, {});
  pops->TotalComboCountDisp(5, {});
  // The loop below relies on a Ref testing false once its object is gone, which a plain pointer
  // could not show.
  eng::Ref<eng::GameObject> combo = &lastPopup<ComboNumber>(pops->gameObject())->gameObject();
  eng::Ref<eng::GameObject> score = &lastPopup<TotalComboNumber>(pops->gameObject())->gameObject();
  // 0.7 s is 42 frames; the score pop-up waits one frame more before its 0.7 s.
  int comboGone = 0, scoreGone = 0;
  // Notes the first frame at which each pop-up is missing and stops when both are known. One that
  // outlives the 60 frames leaves its count at 0, which fails the lower bounds below.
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

// What a pop-up shows, as a world rectangle: every shown sprite below its root.
struct Shown {
  // The box starts inside out, so the first sprite replaces all four edges, and a box without
  // sprites overlaps nothing.
  float left = 1e9f, bottom = 1e9f, right = -1e9f, top = -1e9f;
  // The comparisons are strict: boxes that merely share an edge do not overlap.
  bool overlaps(const Shown& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
};
Shown shown(const eng::GameObject& root) {
  Shown box;
  for (auto* r : root.getComponentsInChildren<eng::SpriteRenderer>()) {
    const eng::Vec3 p = r->gameObject().position(), sc = r->gameObject().lossyScale();
    // The absolute scale keeps width and height positive for mirrored sprites. The pivot is a
    // fraction of the size: a sprite 2 wide at x 1 with pivot 0.5 spans 0 to 2.
    const float w = r->size.x * std::fabs(sc.x), h = r->size.y * std::fabs(sc.y);
    box.left = std::min(box.left, p.x - w * r->pivot.x);
    box.right = std::max(box.right, p.x + w * (1 - r->pivot.x));
    box.bottom = std::min(box.bottom, p.y - h * r->pivot.y);
    box.top = std::max(box.top, p.y + h * (1 - r->pivot.y));
  }
  return box;
}

// Planets cleared in one swing sit close together; the pop-ups of their clears must not print into each other,
// and a pop-up with nothing in its way stays exactly at its planet.
TEST_F(Popups, PopupsOfNeighbouringClearsDoNotCoverEachOther) {
  enum Kind { Score, Combo, High };
  struct Case {
    const char* name;
    std::vector<std::pair<Kind, eng::Vec3>> clears;  // in clear order, within one frame
    bool apart;                                      // far enough apart that nobody moves
  };
  const Case cases[] = {
      {"score then combo at the next planet", {{Score, {-0.4f, 0, 0}}, {Combo, {0.4f, 0.3f, 0}}}, false},
      {"a cluster of four",
       {{Score, {0, 0, 0}}, {Combo, {1, 0.2f, 0}}, {Combo, {0.2f, 0.9f, 0}}, {Combo, {-0.8f, 0.1f, 0}}},
       false},
      {"the record passed in a combo", {{Combo, {0, 0, 0}}, {High, {0.5f, -0.3f, 0}}}, false},
      {"same place twice", {{Score, {2, 3, 0}}, {Score, {2, 3, 0}}}, false},
      {"planets far apart", {{Score, {-4, 0, 0}}, {Combo, {4, 0, 0}}, {Score, {0, 12, 0}}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<eng::GameObject*> made;
    int value = 7;
    // No frame runs between these calls, so every pop-up of the case exists when the next one is
    // placed.
    for (auto [kind, at] : c.clears) {
      if (kind == Score) pops->TotalComboCountDisp(value++, at);
      if (kind == Combo) pops->ComboCountDisp(2, 4, at);
      if (kind == High) pops->HighScoreDisp(value++, at);
      // Relies on each call adding its pop-up as the manager's last child, which keeps `made` in
      // step with `clears`.
      made.push_back(pops->gameObject().children().back());
    }
    // Positions are read only after the whole case is placed, so an earlier pop-up pushed aside by
    // a later one is checked as well.
    for (size_t i = 0; i < made.size(); ++i) {
      const eng::Vec3 p = made[i]->position();
      // With x fixed and downward moves ruled out, two clears at the same place can only be
      // separated by lifting one of them.
      EXPECT_FLOAT_EQ(p.x, c.clears[i].second.x) << "pop-up " << i << " keeps its planet's x";
      EXPECT_GE(p.y, c.clears[i].second.y) << "pop-up " << i << " moves up if at all";
      if (c.apart) {
        EXPECT_FLOAT_EQ(p.y, c.clears[i].second.y) << "pop-up " << i << " stays at its planet";
      }
      // Comparing with the earlier pop-ups only covers each pair once.
      for (size_t j = 0; j < i; ++j)
        EXPECT_FALSE(shown(*made[i]).overlaps(shown(*made[j]))) << "pop-ups " << j << " and " << i << " overlap";
    }
    // The longest lifetime is about 43 frames. A pop-up left over could push those of the next
    // case off their planets and break the exact y check.
    frames(60);  // all gone before the next case
  }
}

}  // namespace
}  // namespace game::test
