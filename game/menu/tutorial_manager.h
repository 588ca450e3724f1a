#pragma once
// The guided first run. On a save that has not had it yet, the touch guide moves to the planets to aim at, and
// each time the star count reaches the next hint's threshold the game freezes (time scale 0) to show that hint
// until a tap closes it. The tutorial ends at the last hint or when the stage generator reaches
// Gamesetting.TutorialEndStageID; the title's tutorial button arms it again. A resumed saved run is not guided.
#include <vector>

#include "engine/core/math.h"
#include "engine/core/task.h"
#include "game/core/object_base.h"

namespace game {

class TutorialManager : public MySingletonObjectBase<TutorialManager> {
 public:
  struct TouchObject {
    eng::Vec3 TouchPos{0, 0, 0};  // offset from the planet; absolute when the planet is gone
    eng::Ref<eng::GameObject> PlanetObject;
  };
  struct TutorialParameter {
    int ClearCount = 0;                    // star count at which the hint shows; strictly increasing
    eng::Ref<eng::GameObject> DispObject;  // the hint panel; may be none
  };

  std::vector<TouchObject> TouchObjectList;
  std::vector<TutorialParameter> TutorialObjectList;
  eng::Ref<eng::GameObject> mTouchObject;  // the touch guide
  eng::Ref<eng::GameObject> mBGObject;     // the tutorial backdrop
  float mHigh = 50;                        // where the stage generator starts its first layout; 5 without tutorial
  std::vector<eng::Ref<eng::GameObject>> TutorialDispObjectList;
  std::vector<eng::Ref<eng::GameObject>> NotTutorialDispObjectList;
  float mRealTimestamp = 0;
  bool IsTutorialMode = false;   // hints and freezes
  bool IsTutorialStage = false;  // the guided run: no pause button, no penalty meteors
  int TutorialToken = 0;         // hints shown so far
  bool IsCloseTutorialDispObject = false;

  void onSingletonCreate() override;
  void onStart() override;
  void update() override;
  void remapRefs(const eng::CloneMap& m) override;

  // Ends the tutorial: both flags fall and the pause button shows.
  void FinishTutorial();
  // Closes the hint shown last; after the last hint the tutorial ends.
  virtual void NoneActiveTutorialObject();

  eng::Task TutorialRun();
  eng::Task TouchRun();

 private:
  static bool Resuming();
  static bool TutorialDue();
  eng::Vec3 TouchTarget(const TouchObject& t) const;
};

}  // namespace game
