#pragma once
// The total-clear screen: the lifetime total score with its planet icon, the planet diameter derived from it,
// the star pieces collected, and a planet that grows with the total score and rises a level at each threshold
// of the tuning table. When the level changed since the screen was last seen it plays the change instead.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "game/sound/sound_manager.h"

namespace game {

// Depth of element `index` of a number row: the rows overlap a little, so one end must be drawn in front.
float NumberRowDepth(int index, bool higher_priority);

class TotalScore : public eng::Component {
 public:
  ENG_CLONEABLE(TotalScore)
  static constexpr std::int64_t kMaxShown = 9999999999LL;
  eng::Ref<eng::GameObject> mPlanetIcon;
  std::vector<eng::Ref<eng::GameObject>> mTotalScoreArray;  // ones digit first; 10 of them
  std::array<std::string, 10> mScoreSpriteArray{};
  float mCenteringPosAdjustment = 0;
  float mPlanetIconSize = 1.2f;
  float mScoreSize = 0.85f;
  bool mIsHigherPriority = true;
  void Init();
  void remapRefs(const eng::CloneMap& map) override;
};

class PlanetDiameter : public eng::Component {
 public:
  ENG_CLONEABLE(PlanetDiameter)
  static constexpr int kMaxShown = 99999;
  std::vector<eng::Ref<eng::GameObject>> mNumberObjectArray;  // ones digit first; 5 of them
  std::array<std::string, 10> mSpriteArray{};
  float mCoefficient = 0.1f;  // diameter per point of total score
  eng::Ref<eng::GameObject> mMeterObject;
  float mCenteringPosAdjustment = 0;
  float mMeterObjectSize = 1;
  float mScoreSize = 0.6f;
  bool mIsHigherPriority = true;
  // The number shown for a total score.
  int Diameter(std::int64_t total_score) const;
  void Init();
  void NumberCentering(int digit_num);
  void remapRefs(const eng::CloneMap& map) override;
};

class ItemCount : public eng::Component {
 public:
  ENG_CLONEABLE(ItemCount)
  static constexpr std::int64_t kMaxShown = 99999;
  std::vector<eng::Ref<eng::GameObject>> mItemNumberArray;  // ones digit first; 5 of them
  std::array<std::string, 10> mNumberSpriteArray{};
  bool mIsHigherPriority = true;
  void Init();
  void remapRefs(const eng::CloneMap& map) override;
};

class TotalClearController : public eng::Component {
 public:
  ENG_CLONEABLE(TotalClearController)
  eng::Ref<eng::GameObject> mTotalScore;
  eng::Ref<eng::GameObject> mPlanetDiameter;
  eng::Ref<eng::GameObject> mItemCount;
  std::vector<eng::Ref<eng::GameObject>> mPlanetArray;  // one per level, level 0 first
  float mPlanetMinScale = 0.6f;
  float mPlanetMaxScale = 1.f;
  std::vector<eng::Ref<eng::GameObject>> mLevelChangeAnimationList;  // entry k: level k to k + 1
  std::vector<eng::Ref<eng::GameObject>> mStartTextList;             // one per LifeLimit value
  SoundManager::SE mPlanetChangeSE = SoundManager::SE::DECISION01;
  float mSeDelayTime = 0;
  std::vector<eng::Ref<eng::GameObject>> mTalkCharList;  // entry 0 talks on the static screen

  // The planet level of a total score: one per threshold reached, never past the last planet.
  static int PlanetLevel(std::int64_t total_score, const std::vector<int>& thresholds, int planet_count);
  // How far the total score has come through `level` (0 at its start, 1 at its end; clamped to 0..1).
  static float LevelProgress(std::int64_t total_score, const std::vector<int>& thresholds, int level);

  void onStart() override { Init(); }
  void Init();
  void InitPlanet();
  void remapRefs(const eng::CloneMap& map) override;
};

}  // namespace game
