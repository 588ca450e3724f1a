#pragma once
// The scripted object animator: four editor-authored step lists (local position, local scale, z rotation and the
// alpha of the object's sprites), each played by its own channel task. After each step the channel picks the next
// step by the step's loop type: go on, jump back to a loop point, ping-pong, jump instantly, set absolutely, stop.
//
// The menus start the channels (MoveMain) and wait for isAnimeEnd, which is true once every channel has ended or
// reached its first loop-back.
#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "game/anim/move_object.h"

namespace eng {
class SpriteRenderer;
}

namespace game {

class MoveObjectControllerBase : public eng::Component {
 public:
  enum class LoopTypes : int { next = 0, Loop = 1, Reverse = 2, Warp = 3, End = 4, Init = 5 };

  struct MoveAnimeParameter {
    eng::Vec3 end{0, 0, 0};  // offset in local units; z is ignored by played steps
    float time = 0;
    float waitTime = 0;
    LoopTypes loopType = LoopTypes::next;
    int loopPoint = 0;
    MoveObject::EaseType easetype = MoveObject::EaseType::linear;
  };
  struct ScaleAnimeParameter {
    eng::Vec3 end{0, 0, 0};  // factors of OriginalScale; axes at 0 or below keep their value
    float time = 0;
    float waitTime = 0;
    LoopTypes loopType = LoopTypes::next;
    int loopPoint = 0;
    MoveObject::EaseType easetype = MoveObject::EaseType::linear;
  };
  struct RotationAnimeParameter {
    float amount = 0;  // degrees about z
    float time = 0;
    float waitTime = 0;
    LoopTypes loopType = LoopTypes::next;
    int loopPoint = 0;
    MoveObject::EaseType easetype = MoveObject::EaseType::linear;
  };
  struct AlphaAnimeParameter {
    float end = 0;  // alpha change
    float time = 0;
    float waitTime = 0;
    LoopTypes loopType = LoopTypes::next;
    int loopPoint = 0;
    MoveObject::EaseType easetype = MoveObject::EaseType::linear;
  };

  bool UseLocalTransform = true;
  bool AlphaAnimeWithChildren = true;
  std::vector<MoveAnimeParameter> mMoveParamList;
  std::vector<ScaleAnimeParameter> mScaleParamList;
  std::vector<RotationAnimeParameter> mRotationParamList;
  std::vector<AlphaAnimeParameter> mAlphaParamList;
  eng::Vec2 OriginalPosition{0, 0};
  eng::Vec3 OriginalScale{1, 1, 1};
  eng::Vec2 OriginalRotation{0, 0};
  bool isRotationAnimeLoop = false;
  bool isMove = false;
  bool isScale = false;
  bool isRotation = false;
  bool isAlpha = false;

  bool isAnimeEnd() const { return !isMove && !isScale && !isRotation && !isAlpha; }

  void onCreate() override;
  void onStart() override { Init(); }

  // Clears the channel flags (running channels go on) and applies the parent correction.
  void Init();
  // Starts a channel per non-empty list, in the order move, scale, rotation, alpha. Channels already running are
  // not stopped: a second call drives the same properties twice.
  void MoveMain();

  float getAlpha() const;
  void setAlpha(float a);

  eng::Task MoveParamAnime(std::vector<MoveAnimeParameter> list);
  eng::Task ScaleParamAnime(std::vector<ScaleAnimeParameter> list);
  eng::Task RotationParamAnime(std::vector<RotationAnimeParameter> list);
  eng::Task AlphaParamAnime(std::vector<AlphaAnimeParameter> list);
  eng::Task MoveAnime(MoveAnimeParameter step);
  eng::Task ScaleAnime(ScaleAnimeParameter step);
  eng::Task RotationAnime(RotationAnimeParameter step);
  eng::Task AlphaAnime(AlphaAnimeParameter step);
  // Spins at `amount` degrees per second about z until the object is deactivated or destroyed.
  eng::Task LoopRotationAnime(RotationAnimeParameter step);

 protected:
  MoveObjectControllerBase() = default;

 private:
  enum class Channel { Move, Scale, Rotation, Alpha };
  // A channel's own copy of its step list (later edits of the member list do not reach a running channel).
  // Authored lists are short: they are kept inside the task's frame, a longer one on the heap.
  template <class P>
  class Steps {
   public:
    explicit Steps(std::span<const P> s) : n_(s.size()) {
      if (n_ <= kInline) std::copy(s.begin(), s.end(), inline_.begin());
      else more_.assign(s.begin(), s.end());
    }
    size_t size() const { return n_; }
    const P& operator[](size_t i) const { return n_ <= kInline ? inline_[i] : more_[i]; }

   private:
    static constexpr size_t kInline = 8;
    std::array<P, kInline> inline_{};
    std::vector<P> more_;
    size_t n_;
  };
  template <class P>
  eng::Task ChannelAnime(Steps<P> list, Channel ch);
  eng::Task RotationChannel(std::span<const RotationAnimeParameter> list);
  bool& flag(Channel ch);
  eng::Task PlayStep(const MoveAnimeParameter& s) { return MoveAnime(s); }
  eng::Task PlayStep(const ScaleAnimeParameter& s) { return ScaleAnime(s); }
  eng::Task PlayStep(const RotationAnimeParameter& s) { return RotationAnime(s); }
  eng::Task PlayStep(const AlphaAnimeParameter& s) { return AlphaAnime(s); }
  void Warp(const MoveAnimeParameter& s);
  void Warp(const ScaleAnimeParameter& s);
  void Warp(const RotationAnimeParameter& s);
  void Warp(const AlphaAnimeParameter& s);
  void SetInit(const MoveAnimeParameter& s);
  void SetInit(const ScaleAnimeParameter& s);
  void SetInit(const RotationAnimeParameter& s);
  void SetInit(const AlphaAnimeParameter& s);
};

// Plays once, from its object's first frame.
class MoveObjectController : public MoveObjectControllerBase {
 public:
  ENG_CLONEABLE(MoveObjectController)
  void onStart() override {
    Init();
    MoveMain();
  }
  void Clear() { Init(); }
};

// Restarts every time its object is enabled; puts the object back where it was created when disabled.
class MoveObjectActiveController : public MoveObjectControllerBase {
 public:
  ENG_CLONEABLE(MoveObjectActiveController)
  void onStart() override {}
  void onEnable() override {
    Init();
    MoveMain();
  }
  void onDisable() override;
};

}  // namespace game
