#pragma once
// What the bot sees of a run: a plain snapshot of the character, the rope and the field, read from the game's
// own classes once per frame. Keeping it plain lets the planner be reasoned about (and tested) without a scene.
#include <cmath>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace eng {
class Engine;
}
namespace game {
class DamageBase;
class MeteorObject;
class PlanetObject;
}  // namespace game

namespace autoplay {

// A round thing on the field, in world units.
struct Body {
  const void* id = nullptr;  // identity across frames only; never ordered or printed
  eng::Vec2 pos{};
  float radius = 0;
  eng::Vec2 vel{};  // world units per second (hazards; zero for planets)
  // A turning part (the spinner's hub and maces): it circles `orbitCentre` at `spin` radians per second while the
  // centre drifts at `vel`.
  eng::Vec2 orbitCentre{};
  float spin = 0;
  eng::Vec2 at(float t) const {
    if (spin == 0) return pos + vel * t;
    const eng::Vec2 r = pos - orbitCentre;
    const float c = std::cos(spin * t), s = std::sin(spin * t);
    return orbitCentre + vel * t + eng::Vec2{r.x * c - r.y * s, r.x * s + r.y * c};
  }
  // Planets of one cluster share its template root: one anchor at `groupPos` touches them all.
  const void* group = nullptr;
  eng::Vec2 groupPos{};
  int members = 1;  // planets a grab here locks (the planner's cluster targets)
};

struct FieldView {
  bool valid = false;       // character and main camera exist
  bool runStarted = false;  // the first play touch has been made
  bool inputOpen = false;   // touches reach the swing (start-up guard over, no game over, no pause)
  long long frame = 0;      // engine frame count

  eng::Vec2 charPos{}, charVel{};
  bool ropeSet = false;
  eng::Vec2 anchorPos{};

  // The main camera's visible box.
  eng::Vec2 viewCentre{};
  float viewHalfW = 7, viewHalfH = 12.444f;

  int lives = 0;
  long long score = 0;

  // Flight after letting go: the speed she leaves with and the pull on her (world units per second, squared).
  float releaseSpeed = 15.f;
  float gravity = -9.81f * 1.5f;
  // The swing: its speed for a rope length, and the edge bands where a touch fixes the sense of rotation
  // (right: clockwise, left: counter-clockwise).
  float rotSpeedMax = 10.f, rotSpeedMin = 2.f, anchorDistMax = 2.5f;
  float edgeBandX = 4.9f;

  float swingSpeed(float rope) const {
    float s = rotSpeedMax;
    if (rope < anchorDistMax && anchorDistMax > 0) s = rotSpeedMax * rope / anchorDistMax;
    return s < rotSpeedMin ? rotSpeedMin : s;
  }
  std::vector<Body> planets;  // not yet cleared: they score, and they hurt
  std::vector<Body> hazards;  // meteors and gimmicks: they only hurt

  bool inView(eng::Vec2 p, float marginX, float marginY) const {
    return p.x >= viewCentre.x - viewHalfW + marginX && p.x <= viewCentre.x + viewHalfW - marginX &&
           p.y >= viewCentre.y - viewHalfH + marginY && p.y <= viewCentre.y + viewHalfH - marginY;
  }
};

// Reads the current state of the game scene running in `e`. The field's objects are found once and kept until the
// map root gains or loses objects or one of them goes; each frame then only reads positions, so the bot costs
// little next to the game's own frame.
class FieldReader {
 public:
  const FieldView& read(eng::Engine& e);
  int rescans() const { return rescans_; }

 private:
  struct PlanetEntry {
    eng::Ref<game::PlanetObject> planet;
    eng::Ref<eng::GameObject> group;  // the cluster's root, if the planet belongs to one
  };
  struct HazardEntry {
    eng::Ref<game::DamageBase> owner;  // Dead when it is on its way out
    eng::Ref<eng::GameObject> part;    // the object whose collider hurts
    eng::Ref<game::MeteorObject> meteor;
    float radius = 0;  // unscaled
    eng::Vec2 lastPos{};
    long long lastFrame = -1;
  };
  void rescan(eng::GameObject* root);

  FieldView view_;
  eng::Ref<eng::GameObject> root_;
  int rootChildren_ = -1;
  std::vector<PlanetEntry> planets_;
  std::vector<HazardEntry> hazards_;
  int rescans_ = 0;
};

// One uncached read (tests and one-off looks).
FieldView readField(eng::Engine& e);

}  // namespace autoplay
