/*
 * Plays lists of animation steps on an object's position, scale, rotation and alpha, one
 * independent task per channel. onCreate records the starting transform, Init lowers the four
 * channel flags, and MoveMain raises a flag for each list with entries and starts its task.
 * ChannelAnime walks a list: it applies Warp and Init entries at once, awaits the others as
 * tweens, and picks the next entry from loopType. A flag goes down when its channel ends or starts
 * to loop, so a raised flag means unfinished work. The recorded scale is also the base of scale
 * steps, so onCreate must run before them.
 */
#include "game/anim/move_object_controller_base.h"

#include "engine/core/component_walk.h"
#include "engine/core/engine.h"
#include "engine/render/sprite_renderer.h"

namespace game {

namespace {

using LoopTypes = MoveObjectControllerBase::LoopTypes;

float frameDelta(const eng::Component& c) { return c.engine().time().deltaTime; }

}  // namespace

void MoveObjectControllerBase::onCreate() {
  eng::GameObject& o = gameObject();
  const eng::Vec3 p = o.localPosition();
  OriginalPosition = {p.x, p.y};
  OriginalScale = o.localScale();
  const eng::Vec3 r = o.euler();
  OriginalRotation = {r.x, r.y};
}

void MoveObjectControllerBase::Init() {
  // Lowers the flags but stops no task, so it belongs before MoveMain; called afterwards it would
  // make running channels look finished.
  isMove = isScale = isRotation = isAlpha = false;
  if (UseLocalTransform) return;
  eng::GameObject* parent = gameObject().parent();
  if (!parent || parent->tag() != "DamageObject") return;
  const eng::Vec3 p = parent->position();
  // Centres the tagged parent on x and resets its scale, keeping y and z, so an offset or scale
  // left on it doesn't affect this object's steps.
  parent->setPosition({0, p.y, p.z});
  parent->setLocalScale({1, 1, 1});
}

void MoveObjectControllerBase::MoveMain() {
  // The channels copy the member lists into their own frames (no list copies on the heap per start).
  if (!mMoveParamList.empty()) {
    isMove = true;
    startTask(ChannelAnime(Steps<MoveAnimeParameter>(mMoveParamList), Channel::Move));
  }
  if (!mScaleParamList.empty()) {
    isScale = true;
    startTask(ChannelAnime(Steps<ScaleAnimeParameter>(mScaleParamList), Channel::Scale));
  }
  if (!mRotationParamList.empty()) {
    // Must come before the call: for a single-entry list RotationChannel lowers the flag before it
    // returns, and raising it afterwards would undo that.
    isRotation = true;
    startTask(RotationChannel(mRotationParamList));
  }
  if (!mAlphaParamList.empty()) {
    isAlpha = true;
    startTask(ChannelAnime(Steps<AlphaAnimeParameter>(mAlphaParamList), Channel::Alpha));
  }
}

// ---- alpha ----

float MoveObjectControllerBase::getAlpha() const {
  // With several sprites, the first one found supplies the alpha that a step starts from. setAlpha
  // then writes one value to all of them, so differences between them are lost.
  const eng::SpriteRenderer* r = AlphaAnimeWithChildren ? gameObject().getComponentInChildren<eng::SpriteRenderer>()
                                                        : gameObject().getComponent<eng::SpriteRenderer>();
  // An alpha list needs a sprite; without one the object counts as fully shown.
  return r ? r->color.a : 1.f;
}

void MoveObjectControllerBase::setAlpha(float a) {
  // Every frame of an alpha step: the sprites are visited in place rather than gathered into a list.
  auto set = [a](eng::SpriteRenderer& r) { r.color.a = a; };
  if (AlphaAnimeWithChildren) {
    eng::forEachInChildren<eng::SpriteRenderer>(gameObject(), set);
    return;
  }
  for (const auto& c : gameObject().components())
    if (!c->isDestroying())
      if (auto* r = dynamic_cast<eng::SpriteRenderer*>(c.get())) set(*r);
}

// ---- instant changes ----

void MoveObjectControllerBase::Warp(const MoveAnimeParameter& s) {
  // Warp adds to the current value, while SetInit replaces it. z is left alone here, but SetInit
  // writes all of s.end.
  gameObject().setLocalPosition(gameObject().localPosition() + eng::Vec3{s.end.x, s.end.y, 0});
}
void MoveObjectControllerBase::Warp(const ScaleAnimeParameter& s) {
  // Adds the raw amount, unlike ScaleAnime, which multiplies by OriginalScale.
  gameObject().setLocalScale(gameObject().localScale() + eng::Vec3{s.end.x, s.end.y, 0});
}
void MoveObjectControllerBase::Warp(const RotationAnimeParameter& s) {
  const eng::Vec3 r = gameObject().euler();
  gameObject().setEuler({r.x, r.y, r.z + s.amount});
}
void MoveObjectControllerBase::Warp(const AlphaAnimeParameter& s) { setAlpha(getAlpha() + s.end); }

void MoveObjectControllerBase::SetInit(const MoveAnimeParameter& s) { gameObject().setLocalPosition(s.end); }
void MoveObjectControllerBase::SetInit(const ScaleAnimeParameter& s) { gameObject().setLocalScale(s.end); }
void MoveObjectControllerBase::SetInit(const RotationAnimeParameter& s) {
  const eng::Vec3 r = gameObject().euler();
  gameObject().setEuler({r.x, r.y, s.amount});
}
void MoveObjectControllerBase::SetInit(const AlphaAnimeParameter& s) { setAlpha(s.end); }

// ---- steps ----
// Each step: tween to the target (only when its time is above 0) until the end value is delivered, then wait
// its waitTime of scaled time. The tween callbacks capture only `this`: the tween dies with this object.

eng::Task MoveObjectControllerBase::MoveAnime(MoveAnimeParameter step) {
  if (step.time > 0) {
    const eng::Vec3 from = gameObject().localPosition();
    // The end is an offset from where the object stands when the step begins. From x = 2 with
    // end.x = 3 it goes to 5, and a repeat of the step goes on to 8.
    const eng::Vec3 to{from.x + step.end.x, from.y + step.end.y, from.z};
    MoveObject::VectorCallback apply = [this](eng::Vec3 v) { gameObject().setLocalPosition(v); };
    eng::Task tween = MoveObject::ValueTo(from, to, step.time, std::move(apply), step.easetype);
    co_await tween;
  }
  if (step.waitTime > 0) co_await eng::WaitSeconds{step.waitTime};
}

eng::Task MoveObjectControllerBase::ScaleAnime(ScaleAnimeParameter step) {
  if (step.time > 0) {
    const eng::Vec3 from = gameObject().localScale();
    eng::Vec3 to = from;
    // The target is a multiple of the recorded scale, not of the current one, so repeats don't add
    // up: an original of 2 and an end of 1.5 give 3 each time. A component of 0 or below leaves
    // its axis unchanged.
    if (step.end.x > 0) to.x = step.end.x * OriginalScale.x;
    if (step.end.y > 0) to.y = step.end.y * OriginalScale.y;
    if (step.end.z > 0) to.z = step.end.z * OriginalScale.z;
    MoveObject::VectorCallback apply = [this](eng::Vec3 v) { gameObject().setLocalScale(v); };
    eng::Task tween = MoveObject::ValueTo(from, to, step.time, std::move(apply), step.easetype);
    co_await tween;
  }
  if (step.waitTime > 0) co_await eng::WaitSeconds{step.waitTime};
}

eng::Task MoveObjectControllerBase::RotationAnime(RotationAnimeParameter step) {
  if (step.time > 0) {
    const eng::Vec3 r = gameObject().euler();
    const float x = r.x, y = r.y;
    // x and y are fixed when the step starts and written back on each update, so other changes to
    // them during the tween are overwritten.
    MoveObject::FloatCallback apply = [this, x, y](float z) { gameObject().setEuler({x, y, z}); };
    eng::Task tween = MoveObject::ValueTo(r.z, r.z + step.amount, step.time, std::move(apply), step.easetype);
    co_await tween;
  }
  if (step.waitTime > 0) co_await eng::WaitSeconds{step.waitTime};
}

eng::Task MoveObjectControllerBase::AlphaAnime(AlphaAnimeParameter step) {
  if (step.time > 0) {
    const float from = getAlpha();
    MoveObject::FloatCallback apply = [this](float a) { setAlpha(a); };
    // The end is a change, not a target: from 1, an end of -1 fades to 0.
    eng::Task tween = MoveObject::ValueTo(from, from + step.end, step.time, std::move(apply), step.easetype);
    co_await tween;
  }
  if (step.waitTime > 0) co_await eng::WaitSeconds{step.waitTime};
}

eng::Task MoveObjectControllerBase::LoopRotationAnime(RotationAnimeParameter step) {
  // An open-ended spin must not count as unfinished work, so the flag goes down while
  // isRotationAnimeLoop keeps the loop alive.
  isRotation = false;
  isRotationAnimeLoop = true;
  const float rate = step.amount;
  while (isRotationAnimeLoop) {
    eng::GameObject& o = gameObject();
    const eng::Vec3 e = o.localEuler();
    // Here amount is a rate per scaled second: 90 with a delta of 0.02 turns by 1.8 in that frame.
    // The step's time, ease and waitTime aren't used.
    o.setLocalEuler({e.x, e.y, e.z + rate * frameDelta(*this)});
    co_await eng::NextFrame{};
  }
}

// ---- channels ----

bool& MoveObjectControllerBase::flag(Channel ch) {
  switch (ch) {
    case Channel::Move: return isMove;
    case Channel::Scale: return isScale;
    case Channel::Rotation: return isRotation;
    case Channel::Alpha: break;
  }
  return isAlpha;
}

// Runs one channel's list until it ends or leaves its entries. With entry 0 set to next and entry
// 1 to Reverse, it plays 0, 1, 0, 1 and so on: Reverse flips the direction, and stepping below 0
// flips it back.
template <class P>
eng::Task MoveObjectControllerBase::ChannelAnime(Steps<P> list, Channel ch) {
  const int count = int(list.size());
  // The scale channel plays its End entry before it stops and never folds short lists back to entry 0.
  const bool scale = ch == Channel::Scale;
  int index = 0;
  int direction = 1;
  // Steps of no duration in a row: a list made only of them would otherwise spin within one frame for ever.
  int instantSteps = 0;
  if (count == 0) {
    flag(ch) = false;
    co_return;
  }
  for (;;) {
    // Authored lists must stay inside their entries; a channel that would step outside them just ends.
    if (index < 0 || index >= count) {
      flag(ch) = false;
      co_return;
    }
    // Outside the scale channel an End entry is just a marker: its own values are never played.
    if (!scale && list[size_t(index)].loopType == LoopTypes::End) {
      co_await eng::NextFrame{};
      flag(ch) = false;
      co_return;
    }
    P taken = list[size_t(index)];
    if (taken.loopType == LoopTypes::Warp || taken.loopType == LoopTypes::Init) {
      if (taken.loopType == LoopTypes::Warp) {
        Warp(taken);
      } else {
        SetInit(taken);
        // Init holds for its waitTime before the following entry; Warp goes straight on to it.
        if (taken.waitTime > 0) {
          co_await eng::WaitSeconds{taken.waitTime};
          instantSteps = 0;
        }
      }
      // The following entry is played in this same pass. A Warp or Init in the last place wraps to
      // entry 0, which lets a list jump back and start over.
      index += 1;
      if (index == count) index = 0;
      taken = list[size_t(index)];
    }
    if (taken.time > 0 || taken.waitTime > 0) {
      instantSteps = 0;
    } else if (++instantSteps > count) {
      instantSteps = 0;
      co_await eng::NextFrame{};
    }
    eng::Task played = PlayStep(taken);
    co_await played;
    if (scale && list[size_t(index)].loopType == LoopTypes::End) {
      co_await eng::NextFrame{};
      flag(ch) = false;
      co_return;
    }
    switch (taken.loopType) {
      case LoopTypes::next: index += direction; break;
      case LoopTypes::Loop:
        flag(ch) = false;  // counts as finished from now on, though it keeps playing
        // loopPoint is an entry index, not an offset. With Loop on entry 4 and a loopPoint of 2,
        // entries 2, 3 and 4 repeat.
        index = taken.loopPoint;
        break;
      case LoopTypes::Reverse:
        direction = -direction;
        index += direction;
        break;
      case LoopTypes::Warp:
      case LoopTypes::End:
      case LoopTypes::Init: break;
    }
    // Walking back past entry 0 resumes at entry 1, so entry 0 isn't played twice in a row.
    if (index < 0) {
      index = 1;
      direction = 1;
    }
    // A single entry would otherwise leave the list after one play. This sends it back to entry 0
    // to repeat, while a single scale entry plays once and ends.
    if (!scale && count < 2) index = 0;
  }
}

// Not a coroutine itself: list is gone once this returns, so the task must read the copy held by
// Steps.
eng::Task MoveObjectControllerBase::MoveParamAnime(std::vector<MoveAnimeParameter> list) {
  return ChannelAnime(Steps<MoveAnimeParameter>(list), Channel::Move);
}

eng::Task MoveObjectControllerBase::ScaleParamAnime(std::vector<ScaleAnimeParameter> list) {
  return ChannelAnime(Steps<ScaleAnimeParameter>(list), Channel::Scale);
}

eng::Task MoveObjectControllerBase::RotationParamAnime(std::vector<RotationAnimeParameter> list) {
  return RotationChannel(list);
}

// A single entry means an endless spin at that rate, not one step; two or more entries play as an
// ordinary channel. The span is only read before this returns, so the caller's list needn't
// outlive the call.
eng::Task MoveObjectControllerBase::RotationChannel(std::span<const RotationAnimeParameter> list) {
  if (list.size() == 1) {
    isRotation = false;
    return LoopRotationAnime(list.front());
  }
  return ChannelAnime(Steps<RotationAnimeParameter>(list), Channel::Rotation);
}

eng::Task MoveObjectControllerBase::AlphaParamAnime(std::vector<AlphaAnimeParameter> list) {
  return ChannelAnime(Steps<AlphaAnimeParameter>(list), Channel::Alpha);
}

// Puts back the transform recorded in onCreate whenever the component is disabled, so the next run
// starts from the same place. Only x and y of position and rotation were recorded, so their z
// becomes 0; the scale returns in full. Alpha isn't touched.
void MoveObjectActiveController::onDisable() {
  eng::GameObject& o = gameObject();
  o.setLocalPosition({OriginalPosition.x, OriginalPosition.y, 0});
  o.setLocalScale(OriginalScale);
  o.setEuler({OriginalRotation.x, OriginalRotation.y, 0});
}

}  // namespace game
