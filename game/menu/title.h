#pragma once
// The scenes outside the game scene: `Title` (a release of the pointer loads scene 1) and the splash of scene 1,
// which shows the logo for a moment and then starts the game scene (a tap starts it at once).
#include "engine/core/object.h"

namespace game {

// Only a press made in this scene counts: the release of the tap that led here would skip the screen unseen.
class Title : public eng::Component {
 public:
  ENG_CLONEABLE(Title)
  void update() override;

 private:
  bool mPressedHere = false;
};

class SplashLoader : public eng::Component {
 public:
  ENG_CLONEABLE(SplashLoader)
  float mShowTime = 1.5f;  // seconds of real time before the game scene loads by itself
  void onStart() override;
  void update() override;

 private:
  double mStartTime = 0;
  bool mLoading = false;
  bool mPressedHere = false;
};

}  // namespace game
