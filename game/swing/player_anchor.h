#pragma once
// The anchor marker: the icon at the touched point, the rigid body the rope hangs from, and the guide circle
// that grows with the rope. Its shown state is the game-wide sign that the rope is set.
#include <string>

#include "engine/core/math.h"
#include "game/core/object_base.h"

namespace eng {
class SpriteRenderer;
}

namespace game {

class PlayerAnchor : public MySingletonObjectBase<PlayerAnchor> {
 public:
  // Sprites for the two facings (resource paths).
  std::string LeftSprite, RightSprite;              // guide
  std::string LeftAnchorSprite, RightAnchorSprite;  // icon

  eng::Ref<eng::GameObject> anchor;  // child "Anchor"
  eng::Ref<eng::GameObject> efect;   // child "Effect_Gide"
  eng::Ref<eng::SpriteRenderer> spriteR;
  eng::Ref<eng::SpriteRenderer> spriteAnchor;

  float OffsetScale = 0.78f;  // guide scale per unit of rope length
  float OffsetDir = 0;        // guide angle correction (degrees)
  float offsetDir = 0;        // correction for the current facing

  using ObjectBaseCore::StartSetAnchor;
  // Moves the marker to pos and shows it.
  void StartSetAnchor(eng::Vec3 pos);
  void EndSetAnchor();
  void setAnchorLeftorRight(bool isLeft);
  void AddForce(float f);

  void onSingletonCreate() override;
  void update() override;
  void remapRefs(const eng::CloneMap& map) override;
};

}  // namespace game
