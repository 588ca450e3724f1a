/*
 * Plays sprite frames by state: elapsed time gives a frame index, and the sprite path at that
 * index is written to the renderer whenever the index changes or a state is entered. States change
 * through play(), through the rules for triggers and bools, or when a one-shot state runs out.
 * Each of these goes through enter(), which restarts the clock, and then settle(), which follows
 * further rules from the new state.
 */
#include "engine/render/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/sprite_renderer.h"

namespace eng {

void Animator::addState(AnimState s) {
  for (auto& st : states_)
    if (st.name == s.name) {
      st = std::move(s);
      return;
    }
  states_.push_back(std::move(s));
}

void Animator::addTrigger(std::string trigger, std::string to, std::string from) {
  triggerRules_.push_back({std::move(trigger), std::move(from), std::move(to)});
}

void Animator::addBoolTransition(std::string from, std::string boolName, bool value, std::string to) {
  boolRules_.push_back({std::move(from), std::move(boolName), value, std::move(to)});
}

const AnimState* Animator::findState(std::string_view s) const {
  // The pointer leads into states_, so it must not be kept across addState(), which may move the
  // elements.
  for (auto& st : states_)
    if (st.name == s) return &st;
  return nullptr;
}

SpriteRenderer* Animator::sprite() {
  if (!target) {
    if (auto* s = gameObject().getComponent<SpriteRenderer>()) target = s;
    else target = gameObject().getComponentInChildren<SpriteRenderer>(true);
  }
  return target.get();
}

void Animator::applyFrame() {
  const AnimState* s = findState(current_);
  if (!s || s->frames.empty()) return;
  // The clamp covers a state replaced by one with fewer frames: frame 5 of a list of 3 shows index
  // 2.
  if (SpriteRenderer* sr = sprite()) sr->sprite = s->frames[size_t(std::clamp(frame_, 0, int(s->frames.size()) - 1))];
}

void Animator::enter(const AnimState& s) {
  current_ = s.name;
  stateTime_ = 0;
  frame_ = 0;
  applyFrame();
}

bool Animator::play(std::string_view state, bool restart) {
  const AnimState* s = findState(state);
  if (!s) {
    log::error("animator on \"" + gameObject().name() + "\": no state \"" + std::string(state) + "\"");
    return false;
  }
  if (current_ != state || restart) {
    enter(*s);
    // Rules may move on at once, so a true result does not mean that the requested state is still
    // the current one.
    settle();
  }
  return true;
}

bool Animator::tryTriggers() {
  // Triggers are tried in the order they were set, each against the rules in the order they were
  // added. One that fits no rule stays set.
  for (auto it = triggers_.begin(); it != triggers_.end(); ++it)
    for (auto& r : triggerRules_) {
      if (r.trigger != *it || (!r.from.empty() && r.from != current_)) continue;
      const AnimState* to = findState(r.to);
      if (!to) continue;
      // Erasing invalidates the iterator, so the function must leave the loop after this.
      triggers_.erase(it);
      enter(*to);
      return true;
    }
  return false;
}

bool Animator::tryBools() {
  for (auto& r : boolRules_) {
    // Without the check on r.to, a rule from any state would enter its own state again and again
    // while the bool holds.
    if (r.to == current_ || (!r.from.empty() && r.from != current_)) continue;
    if (getBool(r.name) != r.value) continue;
    if (const AnimState* to = findState(r.to)) {
      enter(*to);
      return true;
    }
  }
  return false;
}

void Animator::settle() {
  // Bounded: rules that hand the state back and forth must not hang the frame.
  for (int i = 0; i < 8; ++i)
    if (!tryTriggers() && !tryBools()) return;
}

void Animator::setTrigger(std::string_view name) {
  if (std::find(triggers_.begin(), triggers_.end(), name) == triggers_.end()) triggers_.emplace_back(name);
  settle();
}

void Animator::resetTrigger(std::string_view name) { std::erase(triggers_, name); }

void Animator::setBool(std::string_view name, bool v) {
  auto it = bools_.find(name);
  // A new bool starts as false, matching what getBool() reports for unknown names, so setting it
  // to false changes nothing.
  if (it == bools_.end()) it = bools_.emplace(std::string(name), false).first;
  if (it->second == v) return;
  it->second = v;
  settle();
}

bool Animator::getBool(std::string_view name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

bool Animator::isFinished() const {
  const AnimState* s = findState(current_);
  if (!s || s->loop) return false;
  // Four frames at 12 per second finish after a third of a second; a rate of zero or less counts
  // as finished at once.
  return s->frameRate <= 0 || stateTime_ * s->frameRate >= float(s->frames.size());
}

void Animator::onStart() {
  if (current_.empty() && !defaultState.empty()) play(defaultState);
  else applyFrame();
}

void Animator::update() {
  const AnimState* s = findState(current_);
  if (!s) return;
  const float dt = useUnscaledTime ? engine().time().unscaledDeltaTime : engine().time().deltaTime;
  stateTime_ += dt * speed;
  const int n = int(s->frames.size());
  if (n == 0 || s->frameRate <= 0) return;
  // Keep a looping clock small so long idles do not lose float precision.
  if (s->loop) stateTime_ = std::fmod(stateTime_, float(n) / s->frameRate);
  const int raw = int(std::floor(stateTime_ * s->frameRate));
  // At 0.35 s with 4 frames at 12 per second, a one-shot state has raw = 4 and holds frame 3,
  // while a looping clock has already wrapped to about 0.017 s and shows frame 0.
  int f = s->loop ? raw % n : std::min(raw, n - 1);
  if (f < 0) f = 0;
  if (f != frame_) {
    frame_ = f;
    applyFrame();
  }
  // raw reaches n only after the last frame has had its full time.
  if (!s->loop && raw >= n && !s->next.empty()) {
    if (const AnimState* nx = findState(s->next)) {
      enter(*nx);
      settle();
    }
  }
  settle();  // a trigger set before a matching state was reached
}

}  // namespace eng
