#pragma once
// The player's lives: the count, the limit raised by star pieces, the invincibility after a hit, the life icon
// and the last-life marker, damage up to game over, buying lives with coins and the video's gradual recovery.
// The counts are static: one value per process, kept across scene loads.
#include <string>
#include <vector>

#include "engine/core/task.h"
#include "game/core/object_base.h"
#include "game/core/play_lives.h"

namespace eng {
class SpriteRenderer;
}

namespace game {

class Life : public MySingletonObjectBase<Life> {
 public:
  static constexpr int MAXCOUNT = PlayLives::kBase;         // lives allowed without any life-limit step
  static constexpr int MAX_UP_COUNT = PlayLives::kUpSteps;  // most life-limit steps; also the release thresholds

  Life();  // installs Set and Add where the score milestones reach them (PlayLives)

  static int Count() { return PlayLives::Count(); }
  static void Count(int v) { PlayLives::Count(v); }
  static int UpCount() { return sUpCount; }
  static void UpCount(int v) { sUpCount = v; }

  float InvincibleTime() const { return mInvincibleTime; }
  void InvincibleTime(float v) { mInvincibleTime = v; }

  std::vector<std::string> StarLifeSpriteList;  // icon per count 0 .. MAXCOUNT + MAX_UP_COUNT
  eng::Ref<eng::SpriteRenderer> StarLifeRenderer;
  eng::Ref<eng::GameObject> mLastOneLifePrefab;  // "prefab/Last_one"
  eng::Ref<eng::GameObject> mLastOneLife;

  // Whether the swing character is in the invincibility that follows a continue. The character sits above the
  // lives (it blinks while they count down their own invincibility), so it installs the answer when it is made.
  static void InstallHeroInvincible(bool (*invincible)()) { sHeroInvincible = invincible; }

  static int MaxLife() { return MAXCOUNT + sUpCount; }
  static bool IsMaxLife() { return Count() >= MaxLife(); }

  void Set(int num);
  void Add(int num);
  static void SetUpLife(int num);
  static void AddUpLife(int add_num);

  using ObjectBaseCore::Damage;
  void Damage(int num, DamageEventArgs* e);
  void CheckGameOver(DamageEventArgs* e);
  void AutoBuy();
  void RecoveryLife();

  void Damage(GameEventArgs* e) override;
  void StartSetAnchor(GameEventArgs* e) override;
  void EndAnchor(GameEventArgs* e) override;

  void onSingletonCreate() override;
  void update() override;

 private:
  void RefreshMarkers();
  void CreateLastOne();
  void RemoveLastOne();
  eng::Task DestroyObj(eng::Ref<DamageBase> target);
  eng::Task AutoRecovery();

  float mInvincibleTime = 0;
  static int sUpCount;
  static inline bool (*sHeroInvincible)() = nullptr;
};

}  // namespace game
