#pragma once
// Reads the pointer once per frame and turns it into menu taps or touch events.
#include "engine/core/math.h"
#include "engine/core/task.h"
#include "game/core/object_base.h"

namespace game {

struct ScreenTouchStartEventArgs : GameEventArgs {
  eng::Vec3 TouchWarldPos;   // world position of the touch, z = -10
  eng::Vec3 TouchScreenPos;  // pointer position in screen pixels, z = 0
};

class UserController : public MySingletonObjectBase<UserController> {
 public:
  enum class GameStatus { Wait = 0, GameStart = 1, Menu = 2 };

  UserController() = default;
  UserController(const UserController& o) : MySingletonObjectBase<UserController>(o) {}
  UserController& operator=(const UserController&) = delete;  // never reused

  GameStatus StartPlayGameStatus = GameStatus::Wait;
  bool NotControl = false;
  bool AllNotControl = true;
  eng::Vec3 mTouchPos{0, 0, 0};

  void onSingletonCreate() override;
  void update() override;
  void GameStart(GameEventArgs* e) override;
  void GameOver(GameEventArgs* e) override;

  // Maps the press to world (z = -10) and returns the object the menu ray hits first, if any.
  eng::GameObject* MapPressAndCast();
  // Waits for a running fade to end (polling every 0.1 s), then loads the game scene again. Nothing starts it.
  eng::Task FadeWait();

 private:
  void handleTitleHit(eng::GameObject& hit);
  void sendTouchStart();
  std::shared_ptr<ScreenTouchStartEventArgs> mScreenTouchStartEventArg;
};

enum class FlickDirection { NONE = 0, RIGHT = 1, LEFT = 2, UP = 3, DOWN = 4 };

struct FlickEventArgs : GameEventArgs {
  game::FlickDirection FlickDirection = game::FlickDirection::NONE;
};

class InputDetector : public eng::Component {
 public:
  ENG_CLONEABLE(InputDetector)
  FlickDirection m_Direction = FlickDirection::NONE;
  FlickDirection GetDirection() {
    FlickDirection d = m_Direction;
    m_Direction = FlickDirection::NONE;
    return d;
  }
};

// Turns a press-and-release into a horizontal flick direction. Nothing in the game listens to it.
class FlickDetector : public InputDetector {
 public:
  ENG_CLONEABLE(FlickDetector)
  FlickDetector() = default;
  FlickDetector(const FlickDetector& o) : InputDetector(o) {}
  FlickDetector& operator=(const FlickDetector&) = delete;  // never reused
  void onCreate() override { m_FlickEventArgs = std::make_shared<FlickEventArgs>(); }
  void update() override;
  eng::Vec2 m_DownPosition{};

 private:
  std::shared_ptr<FlickEventArgs> m_FlickEventArgs;
};

}  // namespace game
