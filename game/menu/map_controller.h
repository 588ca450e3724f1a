#pragma once
// The stage map. Its own screen fills this in; the menu navigation needs only this much of it.
#include "engine/core/object.h"

namespace game {

class MapController : public eng::Component {
 public:
  ENG_CLONEABLE(MapController)
  bool mIsMapClearProduction = false;  // the map is animating a newly reached stage
  bool mResultToMap = false;           // the map was opened from the result screen
  eng::Ref<eng::GameObject> mTitleMenu;
  // The mode or the chosen stage differ from the ones the game scene was started with.
  virtual bool IsMapChange() const { return false; }
  // Switches the map to the normal (true) or the hard row.
  virtual void Reset(bool /*is_normal*/) {}
  void remapRefs(const eng::CloneMap& m) override { m.fix(mTitleMenu); }
};

// A stage planet on the map; tapping it chooses that stage.
class MapPlanetButton : public eng::Component {
 public:
  ENG_CLONEABLE(MapPlanetButton)
  eng::Ref<MapController> mController;
  void remapRefs(const eng::CloneMap& m) override { m.fix(mController); }
};

}  // namespace game
