#pragma once
// Punishes a player who stops climbing: first an up arrow, then meteors for as long as the standstill lasts.
#include "game/core/object_base.h"
#include "game/stage/stage_object_manager.h"

namespace game {

class PenaltyController : public MySingletonObjectBase<PenaltyController> {
 public:
  StageObjectManager::StargeParameter mStopCharacterparam;  // meteor timing, speed and size
  float mStopCharacterPenaltyTime = 0;                      // standstill before the first penalty meteor
  float mStopCharacterDispUpArrowTime = 0;                  // standstill before the arrow shows
  eng::Ref<eng::GameObject> mUpArrow;
  float mOffsetPosZ = 0;
  float mStopCharacterPenaltyTimeCount = 0;
  float mStopCharacterDispUpArrowTimeCount = 0;
  eng::Ref<eng::GameObject> mMeteorObjectPrefab;  // "prefab/common/MeteorObject_b"
  eng::Ref<eng::GameObject> maproot;
  bool IsGameOver = false;

  void Continue() { IsGameOver = false; }

  void GameOver(GameEventArgs* e) override;
  void onStart() override;
  void update() override;
  void remapRefs(const eng::CloneMap& map) override { map.fix(mUpArrow); }
};

}  // namespace game
