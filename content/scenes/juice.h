#pragma once
// Small look-only helpers of the game scene: panels that pop in, the game-over caption, a start bar that fades
// once play begins. They only change how things look; the rules never read them.
#include <vector>

#include "engine/core/object.h"
#include "game/core/object_base.h"

namespace eng {
class SpriteRenderer;
}
namespace game {
class MoveObjectControllerBase;
}

namespace content {

// Pops its object in each time it becomes active: scale from a little smaller with a slight overshoot, and its
// pictures fade in. Runs on real time, so it also plays while the game is paused. With a delay it stays hidden
// (at scale 0) that long first, so the panel it replaces can leave and its own set-up, which may run a frame
// after it was made and drawn, is done before anything of it shows. The fade tints whatever alpha the pictures
// are given meanwhile, so pictures with animations of their own keep them (one held at exactly the alpha the
// pop last wrote is taken as untouched).
class PanelPop : public eng::Component {
 public:
  ENG_CLONEABLE(PanelPop)
  float duration = 0.28f;
  float fromScale = 0.82f;
  float delay = 0;  // seconds of real time
  // The delay then lasts at most as long as another panel's leave has most of its way still to go (at least
  // until the first frame after it opened): a leave animation playing on a panel, or a leaving copy in its first
  // two thirds. A panel that comes back as another leaves so pops in as that one is nearly gone, not under it.
  bool delayForLeaves = false;

  void onEnable() override;
  void lateUpdate() override;
  bool popping() const { return running_; }

 private:
  struct Faded {
    eng::Ref<eng::SpriteRenderer> r;
    float base = 1;    // the alpha it is to have once popped in
    float shown = -1;  // what the pop last wrote; anything else was set by someone else and becomes the base
  };
  void collect();
  void apply(float k);
  std::vector<Faded> faded_;
  eng::Vec3 scale_{1, 1, 1};
  bool haveScale_ = false;
  bool running_ = false;
  float t_ = 0;  // seconds into the pop; negative during the delay
};

// "GAME OVER" over the field for the wait after the fatal hit: it drops in, holds, and fades out as the offer or
// the result appears; a continue hides it at once.
class GameOverCaption : public game::MySingletonObjectBase<GameOverCaption> {
 public:
  eng::Ref<eng::GameObject> caption;
  float hold = 3.f;  // seconds of real time before it makes way (the game's wait after the fatal hit)

  void onSingletonCreate() override;
  void GameOver(game::GameEventArgs* e) override;
  void update() override;

 private:
  float t_ = -1;
};

// Fades its object's pictures out on the run's first anchor, whatever the object does afterwards. Before that
// they also fade out while `showWith` is off or leaving by `showWithLeave` (a panel or the restart prompt takes
// the title's place, and their dims would let the caption show through) and back in when it returns.
class FadeOnFirstAnchor : public game::MyObjectBase<FadeOnFirstAnchor> {
 public:
  float duration = 0.2f;
  eng::Ref<eng::GameObject> showWith;  // none: shown until the first anchor
  eng::Ref<game::MoveObjectControllerBase> showWithLeave;
  void StartSetAnchor(game::GameEventArgs* e) override;
  void update() override;
  void remapRefs(const eng::CloneMap& m) override;

 private:
  void collect();
  std::vector<eng::Ref<eng::SpriteRenderer>> faded_;
  std::vector<float> alpha_;
  float level_ = 1;  // share of the authored alpha shown
  bool collected_ = false;
  bool settled_ = false;  // the first update shows the right look at once
  bool anchored_ = false;
};

// Hides its object's pictures while the game is paused: things on the UI camera (the stage titles) would
// otherwise draw over the pause panel, which the main camera draws.
class HideWhilePaused : public eng::Component {
 public:
  ENG_CLONEABLE(HideWhilePaused)
  void update() override;

 private:
  bool hidden_ = false;
};

// The scene's caption object and its controller.
void buildJuice(eng::Engine& e);

}  // namespace content
