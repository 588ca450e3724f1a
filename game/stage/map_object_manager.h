#pragma once
// A self-contained test field: a column of planets with a coin beside each, laid out from the tuning values
// alone, and its own meteor timer. Nothing else in the game refers to it.
#include <vector>

#include "game/core/object_base.h"

namespace game {

class MapObjectManager : public MySingletonObjectBase<MapObjectManager> {
 public:
  std::vector<eng::Ref<eng::GameObject>> MapObjectList;
  eng::Ref<eng::GameObject> mMeteorObjectPrefab;  // "prefab/common/MeteorObject"
  eng::Ref<eng::GameObject> maproot;
  float mMeteorTime = 0;
  bool mMeteorStart = false;

  void StartSetAnchor(GameEventArgs* e) override;
  void onSingletonCreate() override { mMeteorStart = false; }
  void onStart() override;
  void update() override;

 private:
  void BuildField();
};

}  // namespace game
