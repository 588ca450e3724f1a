#pragma once
// The cameras that follow the character. They only climb: the highest height reached stays in view, so
// falling back below it means leaving the picture. Both shake briefly when the character is hit.
#include "engine/core/math.h"
#include "engine/core/task.h"
#include "game/core/object_base.h"

namespace game {

class UserCamera : public MySingletonObjectBase<UserCamera> {
 public:
  float CameraPosYMax = 0;  // highest camera height so far (the scene sets the start)
  bool isShake = false;     // following is suspended while a shake runs
  float PosY = 0;           // camera height at the previous frame
  bool IsStop = false;      // the camera did not climb at the last frame

  void update() override;
  void Damaged(GameEventArgs* e) override;
  eng::Task Shake(float time);
};

class UserCamera2 : public MyObjectBase<UserCamera2> {
 public:
  bool isMove = true;
  float CameraPosYMax = 0;
  bool isShake = false;

  void update() override;
  void Damaged(GameEventArgs* e) override;
  eng::Task Shake(float time);
};

}  // namespace game
