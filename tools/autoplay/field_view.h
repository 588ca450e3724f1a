#pragma once
// What the bot sees of a run: a plain snapshot of the character, the rope and the field, read from the game's
// own classes once per frame. Keeping it plain lets the planner be reasoned about (and tested) without a scene.
#include <vector>

#include "engine/core/math.h"

namespace eng {
class Engine;
}

namespace autoplay {

// A round thing on the field, in world units.
struct Body {
  const void* id = nullptr;  // identity across frames only; never ordered or printed
  eng::Vec2 pos{};
  float radius = 0;
  eng::Vec2 vel{};  // world units per second (meteors; zero for everything else)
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

// Reads the current state of the game scene running in `e`.
FieldView readField(eng::Engine& e);

}  // namespace autoplay
