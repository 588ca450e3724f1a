/*
 * Fills the screen from the saved total score, star count and life limit when it starts.
 * TotalClearController::Init runs the Init of the number rows, which cap their value, split it
 * into digits and show one sprite per digit. InitPlanet then turns the score into a level and
 * shows either the level-change animation or the static planet, scaled by its progress. The save's
 * IsChangePlanet flag picks between the two and is cleared afterwards, so a change is not played
 * again on the next visit.
 */
#include "game/menu/total_clear_controller.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/render/sprite_renderer.h"
#include "game/data/gamesetting.h"
#include "game/data/save_data.h"
#include "game/life/life.h"
#include "game/menu/enter_animations.h"

namespace game {
namespace {

void setActive(const eng::Ref<eng::GameObject>& r, bool on) {
  if (eng::GameObject* o = r.get()) o->setActive(on);
}

void showDigit(const eng::Ref<eng::GameObject>& r, const std::string& sprite) {
  eng::GameObject* o = r.get();
  if (!o) return;
  o->setActive(true);
  if (auto* s = o->getComponentInChildren<eng::SpriteRenderer>(true)) s->sprite = sprite;
}

void placeAt(eng::GameObject* o, float x, float z) {
  if (!o) return;
  const eng::Vec3 p = o->localPosition();
  o->setLocalPosition({x, p.y, z});
}

void keepXAt(eng::GameObject* o, float z) {
  if (!o) return;
  const eng::Vec3 p = o->localPosition();
  o->setLocalPosition({p.x, p.y, z});
}

// Digits of v from the ones digit up; a single 0 for v <= 0.
std::vector<int> digitsOf(std::int64_t v) {
  // 507 gives {7, 0, 5}. The do loop runs once even for 0, so a row has at least one digit. The
  // callers pass no negative value, because each entry is used as an index into a ten-sprite
  // array.
  std::vector<int> d;
  do {
    d.push_back(int(v % 10));
    v /= 10;
  } while (v > 0);
  return d;
}

void fixAll(const eng::CloneMap& map, std::vector<eng::Ref<eng::GameObject>>& list) {
  for (auto& r : list) map.fix(r);
}

std::int64_t totalScore() {
  const SaveData* s = SaveData::InstanceOrNull();
  return s ? std::max<std::int64_t>(0, s->TotalScore()) : 0;
}

}  // namespace

float NumberRowDepth(int index, bool higher_priority) {
  // Index 3 lies at 49.97 with higher priority and at 50.03 without.
  return 50.f + (higher_priority ? -0.01f : 0.01f) * float(index);
}

// ---- total score -------------------------------------------------------------------------------------------

void TotalScore::Init() {
  // All slots are hidden first, so a shorter number leaves no digits of a longer one behind.
  for (auto& d : mTotalScoreArray) setActive(d, false);
  const std::vector<int> digits = digitsOf(std::min(totalScore(), kMaxShown));
  const int n = int(std::min(digits.size(), mTotalScoreArray.size()));
  for (int i = 0; i < n; ++i) showDigit(mTotalScoreArray[size_t(i)], mScoreSpriteArray[size_t(digits[size_t(i)])]);
  // Row: the digits, then the icon; laid out from the icon (left) to the ones digit (right).
  float x = mCenteringPosAdjustment - ((mScoreSize * float(n) + mPlanetIconSize) * 0.5f - mScoreSize * 0.5f);
  // idx n stands for the icon, and the digits follow from the highest down to the ones. With three
  // digits and the default sizes the icon is at -1.45 and the digits at -0.25, 0.6 and 1.45, which
  // centres the row on mCenteringPosAdjustment.
  for (int idx = n; idx >= 0; --idx) {
    eng::GameObject* o = idx == n ? mPlanetIcon.get() : mTotalScoreArray[size_t(idx)].get();
    placeAt(o, x, NumberRowDepth(idx, mIsHigherPriority));
    x += idx == n ? mPlanetIconSize : mScoreSize;
  }
}

void TotalScore::remapRefs(const eng::CloneMap& map) {
  map.fix(mPlanetIcon);
  fixAll(map, mTotalScoreArray);
}

// ---- planet diameter ---------------------------------------------------------------------------------------

int PlanetDiameter::Diameter(std::int64_t total_score) const {
  const double d = double(float(total_score) * mCoefficient);
  // The cap is tested before the cast, since a large score could give a value outside the range of
  // int. Below it the fraction is cut off and 1 added: with the default coefficient a score of
  // 1234 gives 123.4 and shows 124, and a score of 0 shows 1.
  if (d >= double(kMaxShown)) return kMaxShown;
  return std::max(0, int(d) + 1);
}

void PlanetDiameter::Init() {
  for (auto& d : mNumberObjectArray) setActive(d, false);
  const int num = Diameter(totalScore());
  // Scores are never negative here, so 0 needs a negative coefficient; then only the unit label is
  // placed.
  if (num == 0) {
    NumberCentering(0);
    return;
  }
  const std::vector<int> digits = digitsOf(num);
  const int n = int(std::min(digits.size(), mNumberObjectArray.size()));
  for (int i = 0; i < n; ++i) showDigit(mNumberObjectArray[size_t(i)], mSpriteArray[size_t(digits[size_t(i)])]);
  NumberCentering(n);
}

void PlanetDiameter::NumberCentering(int digit_num) {
  digit_num = std::clamp(digit_num, 0, int(mNumberObjectArray.size()));
  // Row: the unit label (index 0), then the digits ones first; the label ends up right of the number.
  float x = mCenteringPosAdjustment + mScoreSize * 0.5f - (float(digit_num) * mScoreSize + mMeterObjectSize) * 0.5f;
  // The step after idx 1 is the label's size, because the label comes next. With two digits and
  // the default sizes the tens digit is at -0.8, the ones digit at -0.2 and the label at 0.8.
  for (int idx = digit_num; idx >= 0; --idx) {
    eng::GameObject* o = idx == 0 ? mMeterObject.get() : mNumberObjectArray[size_t(idx - 1)].get();
    placeAt(o, x, NumberRowDepth(idx, mIsHigherPriority));
    x += idx == 1 ? mMeterObjectSize : mScoreSize;
  }
}

void PlanetDiameter::remapRefs(const eng::CloneMap& map) {
  map.fix(mMeterObject);
  fixAll(map, mNumberObjectArray);
}

// ---- star pieces -------------------------------------------------------------------------------------------

void ItemCount::Init() {
  for (auto& d : mItemNumberArray) setActive(d, false);
  const SaveData* s = SaveData::InstanceOrNull();
  const std::int64_t v = s ? s->Star() : 0;
  // No stars, or no save, shows a single 0 that keeps the depth it already has.
  if (v <= 0) {
    if (!mItemNumberArray.empty()) showDigit(mItemNumberArray[0], mNumberSpriteArray[0]);
    return;
  }
  const std::vector<int> digits = digitsOf(std::min(v, kMaxShown));
  const int n = int(std::min(digits.size(), mItemNumberArray.size()));
  for (int i = 0; i < n; ++i) {
    showDigit(mItemNumberArray[size_t(i)], mNumberSpriteArray[size_t(digits[size_t(i)])]);
    // Unlike the other rows this one is not centred: the digits keep their own x and only the
    // depth is set.
    keepXAt(mItemNumberArray[size_t(i)].get(), NumberRowDepth(i, mIsHigherPriority));
  }
}

void ItemCount::remapRefs(const eng::CloneMap& map) { fixAll(map, mItemNumberArray); }

// ---- the screen --------------------------------------------------------------------------------------------

int TotalClearController::PlanetLevel(std::int64_t total_score, const std::vector<int>& thresholds, int planet_count) {
  int idx = 0;
  for (int t : thresholds) {
    // Stopping at the first threshold not reached requires an ascending table. A score equal to a
    // threshold has reached it. With thresholds 100, 200, 300 and three planets, 250 gives level
    // 2, and 350 stays at 2 because there is no further planet.
    if (total_score < t) break;
    if (idx + 1 < planet_count) ++idx;
  }
  return idx;
}

float TotalClearController::LevelProgress(std::int64_t total_score, const std::vector<int>& thresholds, int level) {
  // The level after the last threshold has no end to grow towards, so it counts as complete.
  if (level < 0 || size_t(level) >= thresholds.size()) return 1.f;
  const std::int64_t from = level == 0 ? 0 : thresholds[size_t(level - 1)];
  const std::int64_t span = std::int64_t(thresholds[size_t(level)]) - from;
  // A table with two equal thresholds has an empty level: it is complete as soon as it is reached.
  if (span <= 0) return 1.f;
  // With thresholds 100 and 300, a score of 150 in level 1 is 50 of 200 points in, so 0.25.
  const float p = float(total_score - from) / float(span);
  return std::clamp(p, 0.f, 1.f);
}

void TotalClearController::Init() {
  // The number rows have no onStart of their own; these calls are what fills them.
  if (eng::GameObject* o = mTotalScore.get()) {
    o->setActive(true);
    if (auto* t = o->getComponent<TotalScore>()) t->Init();
  }
  if (eng::GameObject* o = mPlanetDiameter.get()) {
    o->setActive(true);
    if (auto* d = o->getComponent<PlanetDiameter>()) d->Init();
  }
  if (eng::GameObject* o = mItemCount.get()) {
    o->setActive(true);
    if (auto* c = o->getComponent<ItemCount>()) c->Init();
  }
  InitPlanet();
  const SaveData* save = SaveData::InstanceOrNull();
  const int limit = save ? save->LifeLimit() : 0;
  if (limit >= Life::MAX_UP_COUNT)
    if (eng::GameObject* t = gameObject().findDeep("Item_text")) t->setActive(false);
  // The text whose index equals the life limit is shown; a limit beyond the list shows none.
  for (size_t i = 0; i < mStartTextList.size(); ++i) setActive(mStartTextList[i], int(i) == limit);
}

void TotalClearController::InitPlanet() {
  SaveData* save = SaveData::InstanceOrNull();
  const Gamesetting* gs = Gamesetting::InstanceOrNull();
  static const std::vector<int> kNoThresholds;
  const std::vector<int>& thresholds = gs ? gs->PlanetRankUpScore() : kNoThresholds;
  const std::int64_t total = totalScore();
  const int idx = PlanetLevel(total, thresholds, int(mPlanetArray.size()));

  for (auto& p : mPlanetArray) setActive(p, false);
  for (auto& a : mLevelChangeAnimationList) setActive(a, false);
  for (auto& t : mTalkCharList) setActive(t, false);

  // The title start-up sets this flag when the score's level differs from the level last viewed.
  if (save && save->IsChangePlanet()) {
    static const char* const kTalk[] = {"Switch_talk_1to2", "Switch_talk_2to3", "Switch_talk_3to4", "Switch_talk_4to5"};
    // Entry idx - 1 leads up to level idx: level 2 plays entry 1 with "Switch_talk_2to3". A rise
    // of several levels at once plays only the last step, and level 0 has no animation.
    if (idx >= 1 && size_t(idx) <= mLevelChangeAnimationList.size())
      if (eng::GameObject* anim = mLevelChangeAnimationList[size_t(idx - 1)].get()) {
        anim->setActive(true);
        if (idx <= 4)
          if (eng::GameObject* talk = anim->findDeep(kTalk[idx - 1])) RestartEnterAnimations(*talk);
        if (eng::GameObject* chara = anim->findDeep("Total_Chara")) RestartEnterAnimations(*chara);
        if (SoundManager* s = SoundManager::Instance()) s->PlaySE(mPlanetChangeSE, mSeDelayTime);
      }
    // Stored even if no animation was found. The title compares its level with this one, so
    // leaving it out would raise the mark again.
    save->PlanetViewLevel(idx);
    save->IsChangePlanet(0);
    return;
  }

  if (!mTalkCharList.empty())
    if (eng::GameObject* talker = mTalkCharList[0].get()) {
      talker->setActive(true);
      if (eng::GameObject* t = talker->findDeep("Total_talk")) RestartEnterAnimations(*t);
      if (eng::GameObject* c = talker->findDeep("Total_Chara")) RestartEnterAnimations(*c);
    }
  if (size_t(idx) >= mPlanetArray.size()) return;
  eng::GameObject* planet = mPlanetArray[size_t(idx)].get();
  if (!planet) return;
  planet->setActive(true);
  const float p = LevelProgress(total, thresholds, idx);
  // With the default scales a progress of 0.25 gives 0.7.
  const float s = mPlanetMinScale + p * (mPlanetMaxScale - mPlanetMinScale);
  planet->setLocalScale({s, s, s});
}

// The number rows fix their own references; only those held by the screen itself belong here.
void TotalClearController::remapRefs(const eng::CloneMap& map) {
  map.fix(mTotalScore);
  map.fix(mPlanetDiameter);
  map.fix(mItemCount);
  fixAll(map, mPlanetArray);
  fixAll(map, mLevelChangeAnimationList);
  fixAll(map, mStartTextList);
  fixAll(map, mTalkCharList);
}

}  // namespace game
