#include "tools/autoplay/planner.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

namespace autoplay {
namespace {

float dist(eng::Vec2 a, eng::Vec2 b) { return (a - b).length(); }

// The play touch band: presses further from the centre line than this do not swing.
constexpr float kTouchHalfWidth = 7.f;
constexpr float kStep = 1.f / 60.f;
// The character's centre never leaves this band; the walls stand just outside.
constexpr float kFieldHalfWidth = 6.23f;
// Longest flight worth predicting (frames): a release at full speed straight up tops out in about a second.
constexpr int kFlightFrames = 90;
constexpr float kInf = std::numeric_limits<float>::infinity();

}  // namespace

const Body* Planner::find(const FieldView&, const void* id) const {
  if (!id) return nullptr;
  for (const Body& b : targets_)
    if (b.id == id) return &b;
  return nullptr;
}

// A planet on its own, or a whole cluster around its middle: one anchor there locks every member, and one rise
// past them clears them all as a combo.
void Planner::buildTargets(const FieldView& v) {
  targets_.clear();
  for (const Body& p : v.planets) {
    if (!p.group) {
      targets_.push_back(p);
      targets_.back().members = 1;
      continue;
    }
    Body* g = nullptr;
    for (Body& t : targets_)
      if (t.id == p.group) g = &t;
    if (!g) {
      Body t;
      t.id = p.group;
      t.pos = p.groupPos;
      t.group = p.group;
      t.members = 0;
      targets_.push_back(t);
      g = &targets_.back();
    }
    g->radius = std::max(g->radius, dist(p.pos, g->pos) + p.radius);
    ++g->members;
  }
}

bool Planner::partOf(const Body& q, const Body* target) {
  return target && (q.id == target->id || (q.group && q.group == target->id));
}

bool Planner::canPress(const FieldView& v, eng::Vec2 p) const {
  if (std::fabs(p.x) > kTouchHalfWidth || !v.inView(p, 0.2f, 0.5f)) return false;
  return !pressable || pressable(p);
}

Planner::Flight Planner::fly(const FieldView& v, eng::Vec2 p, eng::Vec2 u, int frames, bool toTop) const {
  Flight f;
  for (int i = 1; i <= frames; ++i) {
    const float t = float(i) * kStep;
    u.y += v.gravity * kStep;
    p += u * kStep;
    f.frames = i;
    f.end = p;
    if (std::fabs(p.x) > t_.wallX && f.path == Path::Clear) f.path = Path::Wall;
    if (std::fabs(p.x) > kFieldHalfWidth) {
      // The wall stops her sideways motion; she slides along it.
      p.x = std::copysign(kFieldHalfWidth, p.x);
      u.x = 0;
    }
    for (const Body& q : v.planets)
      if (dist(p, q.pos) < q.radius + t_.bodyRadius) {
        f.path = Path::Hit;
        f.hit = &q;
        return f;
      }
    for (const Body& h : v.hazards)
      if (dist(p, h.at(t)) < h.radius + t_.hazardMargin) {
        f.path = Path::Hit;
        return f;
      }
    if (toTop && u.y <= 0) break;  // the top of the flight: she grabs about here
  }
  return f;
}

Planner::Path Planner::circle(const FieldView& v, eng::Vec2 anchor, const Body* planet, int frames,
                              bool current) const {
  const eng::Vec2 r = v.charPos - anchor;
  const float rope = r.length();
  if (rope < 1e-3f) return Path::Hit;
  if (planet && rope < planet->radius + t_.bodyRadius) return Path::Hit;
  // The sense of rotation: she keeps the one she is moving in, except that a touch in an edge band fixes it.
  float sense = (r.x * v.charVel.y - r.y * v.charVel.x) >= 0 ? 1.f : -1.f;
  if (!current && std::fabs(anchor.x) >= v.edgeBandX) sense = anchor.x > 0 ? -1.f : 1.f;
  const float w = sense * v.swingSpeed(rope) / rope;
  const float a0 = std::atan2(r.y, r.x);
  Path path = Path::Clear;
  for (int i = 1; i <= frames; ++i) {
    const float t = float(i) * kStep;
    const eng::Vec2 p = anchor + eng::Vec2{std::cos(a0 + w * t), std::sin(a0 + w * t)} * rope;
    if (std::fabs(p.x) > t_.wallX) path = Path::Wall;
    for (const Body& q : v.planets)
      if (!partOf(q, planet) && dist(p, q.pos) < q.radius + t_.bodyRadius) return Path::Hit;
    for (const Body& h : v.hazards)
      if (dist(p, h.at(t)) < h.radius + t_.hazardMargin) return Path::Hit;
  }
  return path;
}

float Planner::cost(const FieldView& v, const Body& p) const {
  const eng::Vec2 c = v.charPos;
  const float d = dist(p.pos, c);
  if (p.id == givenUp_ || d > t_.reach || d < p.radius + t_.clearance * 0.8f) return kInf;
  if (p.pos.y + p.radius < c.y - 1.f) return kInf;  // below her: climbing back costs more than it gives
  if (!canPress(v, p.pos)) return kInf;
  const Path first = circle(v, p.pos, &p, t_.lookAheadFrames, false);
  if (first == Path::Hit) return kInf;
  float cost = d - t_.comboPull * float(p.members - 1);  // a cluster pays a combo
  if (first == Path::Wall) cost += 3.f;                  // the wall takes the rope away before she gets round
  if (p.pos.y < c.y) cost += 2.f * (c.y - p.pos.y);
  // The whole circle, from the first rope down to the shortest one around this planet: walls take the rope
  // away, and other planets and hazards on it hurt.
  const float rope = std::max(d, p.radius + t_.clearance);
  const float shortest = p.radius + t_.clearance;
  const float over = std::fabs(p.pos.x) + shortest - t_.wallX;
  if (over > 0) cost += 6.f + 3.f * over;
  auto crosses = [&](const Body& b, float margin) {
    const float bd = dist(b.pos, p.pos);
    return bd + b.radius + margin > shortest && bd - b.radius - margin < rope;
  };
  for (const Body& b : v.planets)
    if (!partOf(b, &p) && crosses(b, t_.bodyRadius)) cost += 4.f;
  for (const Body& b : v.hazards)
    if (crosses(b, t_.hazardMargin)) cost += 3.f;
  return cost;
}

const Body* Planner::choose(const FieldView& v) const {
  const Body* best = nullptr;
  float bestCost = kInf;
  for (const Body& p : targets_) {
    const float c = cost(v, p);
    if (c < bestCost) {
      bestCost = c;
      best = &p;
    }
  }
  return best;
}

bool Planner::escape(const FieldView& v, Grab& out) const {
  if (const Body* b = choose(v)) {
    out = {b, b->pos};
    return true;
  }
  // Empty space above her, towards the middle, where the first frames of the circle are free.
  float bestScore = kInf;
  for (float h : {3.f, 4.5f, 2.f, 0.f})
    for (float fx : {0.6f, 0.3f, 0.f, 0.85f}) {
      eng::Vec2 p{std::clamp(v.charPos.x * fx, -4.5f, 4.5f), v.charPos.y + h};
      p.y = std::clamp(p.y, v.viewCentre.y - v.viewHalfH + 1.f, v.viewCentre.y + v.viewHalfH - 1.f);
      if (!canPress(v, p) || dist(p, v.charPos) < 1.f) continue;
      bool inside = false;  // a point inside a planet would grab that planet
      for (const Body& q : v.planets) inside = inside || dist(p, q.pos) < q.radius + 0.3f;
      if (inside) continue;
      const Path path = circle(v, p, nullptr, t_.lookAheadFrames, false);
      if (path == Path::Hit) continue;
      const float score = (path == Path::Wall ? 5.f : 0.f) + std::fabs(p.x) * 0.2f - h * 0.1f;
      if (score < bestScore) {
        bestScore = score;
        out = {nullptr, p};
      }
    }
  return bestScore < kInf;
}

eng::Vec2 Planner::releaseVelocity(const FieldView& v) const {
  const float speed = v.charVel.length();
  if (speed < 1e-3f || v.releaseSpeed <= 0) return v.charVel;
  return v.charVel * (v.releaseSpeed / speed);
}

bool Planner::goodMomentToLetGo(const FieldView& v) const {
  const float speed = v.charVel.length();
  if (speed < 1.f) return false;
  const eng::Vec2 dir = v.charVel / speed;
  if (dir.y < 0.5f) return false;
  // Flying at a planet is fine as long as there is time to grab it on the way.
  const Flight f = fly(v, v.charPos, releaseVelocity(v), kFlightFrames, true);
  const bool safe = f.path != Path::Hit || (f.hit && f.frames > t_.lookAheadFrames / 2);
  if (!safe) return false;
  if (f.path == Path::Clear && std::fabs(f.end.x) <= t_.apexMaxX) return true;
  // A wall on the way only slows her (she slides up along it): after a while any steep way up will do.
  return freeFrames_ > t_.wallPatienceFrames && dir.y > 0.75f;
}

void Planner::say(const FieldView& v, const char* what, const Body* b) const {
  if (!note) return;
  std::ostringstream o;
  o.precision(3);
  o << std::fixed << "f" << v.frame << ' ' << what << " at (" << v.charPos.x << ' ' << v.charPos.y << ") v ("
    << v.charVel.x << ' ' << v.charVel.y << ") score " << v.score << " lives " << v.lives;
  if (v.ropeSet) o << " rope " << dist(v.charPos, v.anchorPos);
  if (b) o << " planet (" << b->pos.x << ' ' << b->pos.y << ") r " << b->radius;
  note(o.str());
}

Touch Planner::press(eng::Vec2 p) {
  last_ = {true, p};
  phase_ = Phase::Swinging;
  phaseFrames_ = 0;
  freeFrames_ = 0;
  return last_;
}

Touch Planner::lift() {
  last_.pressed = false;
  return last_;
}

Touch Planner::take(const FieldView& v, const Grab& g, const char* why) {
  say(v, why, g.planet);
  target_ = g.planet ? g.planet->id : nullptr;
  targetFrames_ = 0;
  return press(g.at);
}

Touch Planner::step(const FieldView& v) {
  buildTargets(v);
  if (note && v.valid) {
    if (v.lives < lastLives_) {
      float hz = kInf;
      for (const Body& h : v.hazards) hz = std::min(hz, dist(h.pos, v.charPos) - h.radius);
      float pl = kInf;
      for (const Body& p : v.planets) pl = std::min(pl, dist(p.pos, v.charPos) - p.radius);
      std::ostringstream o;
      o << "hurt; nearest hazard edge " << hz << ", planet edge " << pl;
      say(v, o.str().c_str(), find(v, target_));
    }
    lastLives_ = v.lives;
  }

  if (!v.valid || !v.inputOpen) {
    if (!v.valid) openSince_ = -1;
    pending_ = false;
    if (v.runStarted) {
      phase_ = Phase::Flying;
      phaseFrames_ = 0;
    }
    return lift();
  }

  if (!v.runStarted) {
    // The first press in the middle of the play band starts the run (and swings around that point).
    if (openSince_ < 0) openSince_ = v.frame;
    if (last_.pressed || v.frame - openSince_ < t_.startDelayFrames) return lift();
    const eng::Vec2 mid = v.viewCentre;
    for (float dy : {0.f, 1.5f, -1.5f, 3.f})
      if (canPress(v, {mid.x, mid.y + dy})) {
        target_ = nullptr;
        say(v, "start", nullptr);
        return press({mid.x, mid.y + dy});
      }
    return lift();
  }

  if (pending_) {
    // Let go last frame to grab this now.
    pending_ = false;
    const Body* b = find(v, pendingId_);
    if (!pendingId_ || b) {
      const eng::Vec2 at = b ? b->pos : pendingAt_;
      if (canPress(v, at)) {
        say(v, pendingKeepsTime_ ? "regrip" : "switch", b);
        const int spent = targetFrames_;
        target_ = pendingId_;
        Touch t = press(at);
        targetFrames_ = pendingKeepsTime_ ? spent : 0;
        return t;
      }
    }
    target_ = nullptr;
    phase_ = Phase::Flying;
    phaseFrames_ = 0;
  }

  if (phase_ == Phase::Swinging) {
    if (!v.ropeSet && phaseFrames_ > 0) {
      // The rope was taken away (a wall, a hit): she flies; choose again.
      say(v, "lost rope", find(v, target_));
      phase_ = Phase::Flying;
      phaseFrames_ = 0;
      return lift();
    }
    ++phaseFrames_;
    ++targetFrames_;
    const Body* b = find(v, target_);
    if (target_ && !b) {
      say(v, "cleared", nullptr);
      target_ = nullptr;
      freeFrames_ = 0;
    }
    if (!b) ++freeFrames_;
    if (b && targetFrames_ > t_.giveUpFrames) {
      say(v, "give up", b);
      givenUp_ = target_;
      target_ = nullptr;
      b = nullptr;
    }
    if (phaseFrames_ > 1 && circle(v, v.anchorPos, b, t_.lookAheadFrames, true) == Path::Hit) {
      // Circling on runs into something: fly off, or swing on another rope, whichever is free.
      if (fly(v, v.charPos, releaseVelocity(v), t_.lookAheadFrames, false).path != Path::Hit) {
        say(v, "dodge", b);
        target_ = nullptr;
        phase_ = Phase::Flying;
        phaseFrames_ = 0;
        return lift();
      }
      Grab g;
      if (escape(v, g)) {
        pending_ = true;
        pendingId_ = g.planet ? g.planet->id : nullptr;
        pendingAt_ = g.at;
        pendingKeepsTime_ = false;
        return lift();
      }
    }
    if (b) {
      // The rope has shortened down to the planet, or the field has carried the planet off the anchor (the
      // anchor stays where it was touched): grab again around the planet at the current length. A fresh rope
      // keeps its length for a while, so a grab at this length is not undone at once.
      const float drift = dist(v.anchorPos, b->pos);
      const float gap = dist(v.charPos, b->pos);
      const float closest = dist(v.charPos, v.anchorPos) - drift;  // nearest the circle comes to the planet
      const bool shortened = phaseFrames_ > t_.regripFrames && closest < b->radius + t_.clearance;
      const bool drifted = drift > t_.driftRegrip && gap >= b->radius + t_.clearance;
      const bool close = closest < b->radius + t_.bodyRadius + 0.1f && gap > b->radius + t_.bodyRadius + 0.1f;
      if (phaseFrames_ > 1 && (shortened || drifted || close)) {
        pending_ = true;
        pendingId_ = b->id;
        pendingKeepsTime_ = true;
        return lift();
      }
      return hold();
    }
    if (phaseFrames_ >= t_.minHoldFrames && goodMomentToLetGo(v)) {
      say(v, "let go", nullptr);
      phase_ = Phase::Flying;
      phaseFrames_ = 0;
      return lift();
    }
    return hold();
  }

  // In flight.
  phase_ = Phase::Flying;
  ++phaseFrames_;
  Grab g;
  const Flight ahead = fly(v, v.charPos, v.charVel, t_.lookAheadFrames, false);
  if (ahead.path == Path::Hit) {
    // About to run into something: swing away from it (circling a planet in the way is the way past it).
    if (escape(v, g)) return take(v, g, "grab ahead");
  }
  if (const Body* b = choose(v)) {
    if (phaseFrames_ >= t_.minFlightFrames && v.charVel.y <= t_.grabRiseSpeed) return take(v, {b, b->pos}, "grab");
    return lift();
  }
  const bool fallingOut = v.charPos.y < v.viewCentre.y - v.viewHalfH + 1.f;
  if (fallingOut || (phaseFrames_ >= t_.minFlightFrames && v.charVel.y < -t_.rescueFallSpeed)) {
    // Nothing to grab: hang on to empty space above her.
    if (escape(v, g)) return take(v, g, "rescue");
  }
  return lift();
}

}  // namespace autoplay
