#pragma once
// A coin on the field: the first contact collects it.
#include "game/core/object_base.h"

namespace eng {
class Collider2D;
}

namespace game {

class CoinObject : public MyObjectBase<CoinObject> {
 public:
  eng::Ref<eng::Collider2D> RootCollider;  // the parent's collider, switched off unless the parent hurts

  void onStart() override;
  void update() override;
  void onContactBegin(const eng::Collision2D& c) override;

 private:
  bool mCollected = false;
};

}  // namespace game
