#pragma once
// Frame animation of a SpriteRenderer: named states, each a list of sprite paths shown at a frame rate,
// changed by play(), by triggers and by bool parameters.
//  - A trigger stays set until a transition uses it (or resetTrigger).
//  - Bool transitions are checked when a bool changes and whenever the state changes.
//  - A state that does not loop holds its last frame, or moves on to `next` when it has one.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"

namespace eng {

class SpriteRenderer;

// Members all have initialisers, so designated initialisers may leave any of them out.
struct AnimState {
  std::string name{};
  std::vector<std::string> frames{};  // sprite resource paths
  float frameRate = 12;
  bool loop = true;
  std::string next{};  // for a state that does not loop: where to go when it has played once
};

class Animator : public Component {
 public:
  ENG_CLONEABLE(Animator)

  std::string defaultState;  // entered at the first frame if nothing was played before
  float speed = 1;
  bool useUnscaledTime = false;
  Ref<SpriteRenderer> target;  // empty: the SpriteRenderer on this object, else the first in its children

  void addState(AnimState s);
  // From `from` (empty: any state) to `to` when the trigger is set.
  void addTrigger(std::string trigger, std::string to, std::string from = {});
  // From `from` (empty: any state) to `to` while the bool has `value`.
  void addBoolTransition(std::string from, std::string boolName, bool value, std::string to);

  // Switches to the state (restarting it only when asked, or when it is another state). False if unknown.
  bool play(std::string_view state, bool restart = false);
  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);
  void setBool(std::string_view name, bool v);
  bool getBool(std::string_view name) const;

  const std::string& currentState() const { return current_; }
  bool isInState(std::string_view s) const { return current_ == s; }
  int currentFrame() const { return frame_; }
  float stateTime() const { return stateTime_; }
  // The current state does not loop and has shown its last frame for its full time.
  bool isFinished() const;
  bool hasState(std::string_view s) const { return findState(s) != nullptr; }

  void onStart() override;
  void update() override;
  void remapRefs(const CloneMap& map) override { map.fix(target); }

 private:
  struct TriggerRule {
    std::string trigger, from, to;
  };
  struct BoolRule {
    std::string from, name;
    bool value;
    std::string to;
  };
  const AnimState* findState(std::string_view s) const;
  void enter(const AnimState& s);
  void applyFrame();
  void settle();  // follows triggers and bools from the current state
  bool tryTriggers();
  bool tryBools();
  SpriteRenderer* sprite();

  std::vector<AnimState> states_;
  std::vector<TriggerRule> triggerRules_;
  std::vector<BoolRule> boolRules_;
  std::map<std::string, bool, std::less<>> bools_;
  std::vector<std::string> triggers_;  // set and not yet used
  std::string current_;
  float stateTime_ = 0;
  int frame_ = 0;
};

}  // namespace eng
