/*
 * Starts a meteor at a distance from the character, or from the world origin when there is none,
 * and moves it by a fixed step in every unpaused update until its time runs out. Both Initialize
 * overloads choose the limits and leave the rest to SetUp. One of them has to reach SetUp before
 * the first unpaused update: mLimitTime begins at 0, so that update would destroy the object.
 */
#include "game/stage/meteor_object.h"

#include <cmath>

#include "engine/core/engine.h"
#include "game/core/common.h"
#include "game/core/play_pause.h"
#include "game/data/gamesetting.h"
#include "game/sound/sound_manager.h"
#include "game/swing/my_class_factory.h"
#include "game/swing/user_character.h"

namespace game {

void MeteorObject::Initialize() {
  const Gamesetting* gs = Gamesetting::InstanceOrNull();
  if (!gs) return;
  SetUp(8.f, 0.f, gs->MeteorFallSpeedMin(), gs->MeteorFallSpeedMax(), gs->MeteorSizeMin(), gs->MeteorSizedMax());
}

void MeteorObject::Initialize(const StageObjectManager::StargeParameter& param, float OffsetPosZ) {
  SetUp(12.f, OffsetPosZ, param.MeteorSpdMin, param.MeteorSpdMax, param.MeteorSizeMin, param.MeteorSizeMax);
}

void MeteorObject::SetUp(float limit, float zOffset, float spdMin, float spdMax, float sizeMin, float sizeMax) {
  DamageBaseSetUp();
  mIsplaidSE = false;
  mLimitTime = limit;
  eng::Random& rnd = engine().random();
  const float a = rnd.range(0.f, Common::PI);
  const UserCharacter* chara = UserCharacter::InstanceOrNull();
  const eng::Vec3 c = chara ? chara->Position() : eng::Vec3{};
  gameObject().setPosition({c.x + 25.f * std::cos(a), c.y + 25.f * std::sin(a), c.z + zOffset});
  // Adding PI reverses the direction out from the centre: a start at the top (a = PI/2) gives
  // sin(3 PI/2) = -1, so spd.y points down.
  spd.x += std::cos(a + Common::PI) * rnd.range(spdMin, spdMax);
  spd.y += std::sin(a + Common::PI) * rnd.range(spdMin, spdMax);
  const float s = rnd.range(sizeMin, sizeMax);
  gameObject().setLocalScale({s, s, s});
  // The art flies towards +x: turn the picture (not the collider's object) along the flight.
  const float deg = std::atan2(spd.y, spd.x) * eng::kRadToDeg;
  for (eng::GameObject* ch : gameObject().children()) ch->setLocalEuler({0, 0, deg});
}

void MeteorObject::update() {
  if (PlayPause::Paused()) return;
  DamageBase::update();
  gameObject().setPosition(gameObject().position() + spd);
  if (!mIsplaidSE) {
    // The factory's character is the scene's one UserCharacter; without a factory ask the singleton.
    const MyClassFactory* f = MyClassFactory::InstanceOrNull();
    const UserCharacter* chara = f ? f->UserCharacter() : UserCharacter::InstanceOrNull();
    const Gamesetting* gs = Gamesetting::InstanceOrNull();
    // The flag goes up before the sound is tried, so a meteor gets one attempt even without a
    // SoundManager. With no character or settings the test repeats in the next update.
    if (chara && gs && Common::Magnitude(Position() - chara->Position()) <= gs->MeteorPlaySEDist()) {
      mIsplaidSE = true;
      if (SoundManager* s = SoundManager::Instance()) s->PlaySE(SoundManager::SE::METEOR_POP);
    }
  }
  mLimitTime -= engine().time().deltaTime;
  if (mLimitTime <= 0) Destroy();
}

}  // namespace game
