#pragma once
// The bot's decisions, frame by frame, from a FieldView to a touch in world units. No engine, no clock, no
// randomness: the same views give the same touches.
//
// How it plays: grab the best planet above that the rope can reach (or a cluster of planets at its middle, which
// locks them all for a combo), so she circles it and clears it as she rises past its top; keep the finger down
// while she circles. The rope shortens while held, and the field carries the planet off the anchor, so when the
// circle comes close to the planet she lets go for one frame and grabs the planet again at the current length.
// Once the planet is cleared she lets go at a moment whose flight is free of hazards and stays off the walls,
// and grabs the next planet once the flight has slowed a little. Whenever the next few frames of the flight or
// of the circle would run into a planet or a meteor, she lets go or grabs something else whose circle is free.
// With nothing in reach while falling she grabs empty space above herself to climb.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "tools/autoplay/field_view.h"

namespace autoplay {

struct Touch {
  bool pressed = false;
  eng::Vec2 world{};  // where the finger is (only read on the frame it goes down)
};

struct PlannerTuning {
  int startDelayFrames = 6;     // after the start-up guard lifts
  float reach = 9.5f;           // longest rope worth taking (world units)
  float clearance = 0.85f;      // rope length beyond a planet's radius that keeps her off its surface
  float bodyRadius = 0.7f;      // how close the character's centre may come to a planet's edge
  float hazardMargin = 0.75f;   // ... and to a meteor's edge (they move: keep further off)
  float grabRiseSpeed = 12.f;   // in flight, grab once the upward speed has fallen to this
  int minFlightFrames = 8;      // least flight after letting go, unless something is close
  int minHoldFrames = 12;       // least swing before letting go of a cleared planet
  int regripFrames = 20;        // a fresh rope keeps its length this long before it may need grabbing again
  float driftRegrip = 0.2f;     // grab a planet again when the field has carried it this far off the anchor
  int giveUpFrames = 420;       // a planet not cleared within this many frames is given up
  int lookAheadFrames = 20;     // how far ahead flights and circles are checked for collisions
  float wallX = 6.1f;           // the character's centre cannot pass this |x| without touching a wall
  float apexMaxX = 5.f;         // let go only when the top of the flight stays within this |x|
  int wallPatienceFrames = 20;  // after this long with nothing to clear, a flight along a wall will do
  float rescueFallSpeed = 4.f;  // with nothing to grab, grab empty space once falling this fast
  float comboPull = 2.f;        // how much nearer (world units) each extra planet of a cluster makes it look
};

class Planner {
 public:
  explicit Planner(PlannerTuning t = {}) : t_(t) {}

  // May a press land at this world point (no menu object under it)? Unset: everywhere.
  std::function<bool(eng::Vec2)> pressable;
  // Told every decision in one line, for diagnosis (--log). Unset: silent.
  std::function<void(const std::string&)> note;

  Touch step(const FieldView& v);

 private:
  // What a few frames of motion run into.
  enum class Path { Clear, Wall, Hit };

  // A free flight from p with velocity u, up to its top or `frames` frames.
  struct Flight {
    Path path = Path::Clear;    // Wall: slides along a wall on the way; Hit: runs into a planet or hazard
    const Body* hit = nullptr;  // the planet it runs into, if that is what it hits
    int frames = 0;
    eng::Vec2 end{};
  };
  Flight fly(const FieldView& v, eng::Vec2 p, eng::Vec2 u, int frames, bool toTop) const;

  // The first `frames` frames of circling `anchor` if it were grabbed now (touch at `anchor`), or, with
  // `current`, of the rope she hangs on. `planet` is the one grabbed: only its own margin counts for it.
  Path circle(const FieldView& v, eng::Vec2 anchor, const Body* planet, int frames, bool current) const;

  // The best planet to grab from where she is now, or nullptr.
  const Body* choose(const FieldView& v) const;

  enum class Phase { Waiting, Swinging, Flying };
  struct Grab {
    const Body* planet = nullptr;  // or empty space at `at`
    eng::Vec2 at{};
  };

  const Body* find(const FieldView& v, const void* id) const;
  void buildTargets(const FieldView& v);
  static bool partOf(const Body& q, const Body* target);
  bool canPress(const FieldView& v, eng::Vec2 p) const;
  float cost(const FieldView& v, const Body& p) const;
  // A grab whose first frames are free of collisions: a planet if one will do, else empty space above her.
  bool escape(const FieldView& v, Grab& out) const;
  bool goodMomentToLetGo(const FieldView& v) const;
  eng::Vec2 releaseVelocity(const FieldView& v) const;

  Touch press(eng::Vec2 p);
  Touch hold() const { return {true, last_.world}; }
  Touch lift();
  Touch take(const FieldView& v, const Grab& g, const char* why);
  void say(const FieldView& v, const char* what, const Body* b) const;

  PlannerTuning t_;
  Phase phase_ = Phase::Waiting;
  long long openSince_ = -1;       // first frame with the input open
  const void* target_ = nullptr;   // the planet on the rope
  const void* givenUp_ = nullptr;  // a planet that would not clear; never chosen again
  bool pending_ = false;           // let go last frame to grab again now: the planet `pendingId_` or the point
  const void* pendingId_ = nullptr;
  eng::Vec2 pendingAt_{};
  bool pendingKeepsTime_ = false;  // the same planet again: its time keeps counting
  int phaseFrames_ = 0;            // frames in the current swing or flight
  int targetFrames_ = 0;           // frames spent on the current target
  int freeFrames_ = 0;             // frames swinging with nothing left to clear on this rope
  int lastLives_ = 0;              // for the diagnosis notes only
  Touch last_;
  std::vector<Body> targets_;  // this frame's planets and clusters to grab
};

}  // namespace autoplay
