/*
 * Each frame both cameras aim at the character's height plus a settings offset and move up only
 * when that is not below the record in CameraPosYMax. Damaged starts Shake, which sets isShake so
 * that update leaves the position alone until the time is up or a pause clears the flag.
 * UserCamera also switches SetBGMove with the climb and keeps PosY and IsStop in step.
 */
#include "game/swing/user_camera.h"

#include "engine/core/engine.h"
#include "engine/services/shake_tween.h"
#include "game/core/play_pause.h"
#include "game/data/gamesetting.h"
#include "game/swing/my_class_factory.h"
#include "game/swing/stage_link.h"
#include "game/swing/user_character.h"

namespace game {

namespace {

float cameraOffsetY() {
  const Gamesetting* gs = Gamesetting::InstanceOrNull();
  return gs ? gs->CameraOffsetY() : 1.f;
}

UserCharacter* character() {
  MyClassFactory* f = MyClassFactory::InstanceOrNull();
  return f ? f->UserCharacter() : nullptr;
}

// A pause stops a running shake at once; following resumes after the pause.
void stopShakeOnPause(eng::GameObject& o, bool& isShake) {
  if (!isShake || !PlayPause::Paused()) return;
  isShake = false;
  eng::ShakeTween::stop(o);
}

}  // namespace

void UserCamera::update() {
  stopShakeOnPause(gameObject(), isShake);
  UserCharacter* chara = character();
  if (!chara || isShake) return;
  const float a = chara->Position().y + cameraOffsetY();
  float y;
  // With a record of 5 and a target of 4 the camera holds at 5; a target of 6 becomes the new
  // record. An equal target takes the climbing branch.
  if (CameraPosYMax > a) {
    SetBGMove(false);
    y = CameraPosYMax;
  } else {
    CameraPosYMax = a;
    SetBGMove(true);
    y = a;
  }
  gameObject().setPosition({0, y, -100});
  if (y != PosY) {
    // A rise under 0.01 still updates PosY but leaves IsStop as it was.
    if (y - PosY >= 0.01f) IsStop = false;
    PosY = y;
  } else {
    IsStop = true;
  }
}

void UserCamera::Damaged(GameEventArgs*) { startTask(Shake(0.2f)); }

eng::Task UserCamera::Shake(float time) {
  isShake = true;
  eng::ShakeTween::shakePosition(gameObject(), {0.5f, 0.8f}, time);
  co_await eng::WaitSeconds{time};
  // The tween moves the object without touching PosY, so the next update must compare against the
  // height the shake left behind.
  PosY = gameObject().position().y;
  isShake = false;
  co_await eng::NextFrame{};
}

void UserCamera2::update() {
  stopShakeOnPause(gameObject(), isShake);
  UserCharacter* chara = character();
  // While isMove is false the record is frozen too, so a climb made meanwhile is caught up in one
  // step afterwards.
  if (!chara || isShake || !isMove) return;
  const float a = chara->Position().y + cameraOffsetY();
  if (!(CameraPosYMax > a)) CameraPosYMax = a;
  gameObject().setPosition({0, CameraPosYMax, -10});
}

void UserCamera2::Damaged(GameEventArgs*) { startTask(Shake(0.2f)); }

eng::Task UserCamera2::Shake(float time) {
  isShake = true;
  eng::ShakeTween::shakePosition(gameObject(), {0.7f, 1.1f}, time);
  co_await eng::WaitSeconds{time};
  isShake = false;
  co_await eng::NextFrame{};
}

}  // namespace game
