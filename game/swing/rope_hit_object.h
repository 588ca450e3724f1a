#pragma once
// The rope's sweep: a trigger box lying along the rope that finds the planets under the swing. While it
// overlaps a planet that can still be cleared, the rope shows its hit look. Clearing is the planet's business.
#include <vector>

#include "game/core/object_base.h"

namespace eng {
class BoxCollider2D;
class Collider2D;
class TrailRenderer;
}  // namespace eng

namespace game {

class RopeHitObject : public MySingletonObjectBase<RopeHitObject> {
 public:
  eng::Ref<eng::TrailRenderer> mTrail;  // the rope's trail
  eng::Ref<eng::BoxCollider2D> mboxCollider;
  float mColliderDenableTime = 0;                  // left before the collider is enabled again
  std::vector<eng::Ref<eng::GameObject>> HitList;  // planets under the sweep, no duplicates

  // A planet that has just been cleared leaves the list.
  void ClearPlanet(eng::GameObject* collision);
  bool InHitList(const eng::GameObject* o) const;

  void StartSetAnchor(GameEventArgs* e) override;
  void SettingAnchor(GameEventArgs* e) override;
  void Damage(GameEventArgs* e) override;

  void onSingletonCreate() override { HitList.clear(); }
  void onStart() override;
  void update() override;
  void onTriggerStay(eng::Collider2D& other) override;
  void onTriggerEnd(eng::Collider2D& other) override;
  void remapRefs(const eng::CloneMap& map) override;

 private:
  void RemoveFromList(const eng::GameObject* o);
};

}  // namespace game
