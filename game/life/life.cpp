/*
 * Keeps the life count and what the screen shows of it. Set and Add change the count and redraw
 * the icon and the last-life marker, while the damage path writes the count itself and then goes
 * through CheckGameOver, which sends the game-over event at 0. AutoBuy and AutoRecovery add lives
 * one by one until IsMaxLife and write the result to the save. Count and limit are static and
 * outlive the object; the invincibility time belongs to the object and runs down in update.
 */
#include "game/life/life.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/damage_base.h"
#include "game/core/event_manager.h"
#include "game/core/play_pause.h"
#include "game/data/gamesetting.h"
#include "game/data/save_data.h"
#include "game/score/coin_counter.h"
#include "game/score/star_counter.h"
#include "game/sound/sound_manager.h"

namespace game {

int Life::sUpCount = 0;

namespace {

// Looks the object up on each call instead of keeping a pointer, so a call while no Life exists
// does nothing.
void setOnScene(int num) {
  if (Life* life = Life::InstanceOrNull()) life->Set(num);
}
void addOnScene(int num) {
  if (Life* life = Life::InstanceOrNull()) life->Add(num);
}

}  // namespace

Life::Life() { PlayLives::Install(&setOnScene, &addOnScene); }

void Life::onSingletonCreate() {
  mLastOneLifePrefab = engine().resources().loadTemplate("prefab/Last_one");
  StarLifeRenderer = gameObject().getComponent<eng::SpriteRenderer>();
  const SaveData* save = SaveData::InstanceOrNull();
  const Gamesetting* gs = Gamesetting::InstanceOrNull();
  const int init = gs ? gs->InitLife() : 1;
  const int now = save ? save->NowLife() : init;
  // Starts with the larger of the two numbers: with 1 initial life, a saved 0 gives 1 and a saved
  // 3 gives 3.
  Set(now >= init ? now : init);
  SetUpLife(save ? save->LifeLimit() : 0);
}

// Holds only the lower end. It does not test MaxLife, so a caller bound by the limit asks
// IsMaxLife first, as AutoBuy and AutoRecovery do.
void Life::Set(int num) {
  Count(num < 0 ? 0 : num);
  RefreshMarkers();
}

void Life::Add(int num) { Set(Count() + num); }

void Life::SetUpLife(int num) { sUpCount = num >= MAX_UP_COUNT ? MAX_UP_COUNT : num; }
void Life::AddUpLife(int add_num) { SetUpLife(sUpCount + add_num); }

void Life::RefreshMarkers() {
  if (Count() == 1) CreateLastOne();
  else RemoveLastOne();
  if (eng::SpriteRenderer* r = StarLifeRenderer.get()) {
    // A count above the highest icon shows that last icon; if the list is shorter than the index,
    // the sprite stays as it was.
    const int i = std::min(Count(), MAXCOUNT + MAX_UP_COUNT);
    if (i >= 0 && size_t(i) < StarLifeSpriteList.size()) r->sprite = StarLifeSpriteList[size_t(i)];
  }
}

void Life::CreateLastOne() {
  // Removing the old marker first keeps it to one, since each refresh at a count of 1 comes
  // through here again.
  RemoveLastOne();
  eng::GameObject* tmpl = mLastOneLifePrefab.get();
  if (!tmpl) return;
  eng::GameObject* o = engine().instantiate(*tmpl, &gameObject());
  o->setLocalEuler({0, 0, 0});
  o->setLocalPosition({0, 0, -6});
  o->setLocalScale({1, 1, 1});
  o->setActive(true);
  mLastOneLife = o;
}

void Life::RemoveLastOne() {
  if (eng::GameObject* o = mLastOneLife.get()) engine().destroy(o);
  mLastOneLife.reset();
}

void Life::Damage(GameEventArgs* e) {
  auto* d = dynamic_cast<DamageEventArgs*>(e);
  if (!d) return;
  const Gamesetting* gs = Gamesetting::InstanceOrNull();
  Damage(gs ? gs->NormalDamage() : 1, d);
}

void Life::Damage(int num, DamageEventArgs* e) {
  DamageBase* target = e ? e->DamageObject.get() : nullptr;
  // An object that is gone or already dead costs nothing, so it cannot take a second life.
  if (!target || target->Dead()) return;
  const bool heroInvincible = sHeroInvincible && sHeroInvincible();
  // Under either invincibility or a pause the object is destroyed at once, and the count, the
  // stars and the timer stay untouched.
  if (mInvincibleTime > 0 || heroInvincible || PlayPause::Paused()) {
    target->Destroy();
    return;
  }
  const Gamesetting* gs = Gamesetting::InstanceOrNull();
  StarCounter* stars = StarCounter::InstanceOrNull();
  // Must come before the star count is cleared: the music changes to MAIN only if this life had
  // reached the threshold.
  if (stars && gs && stars->CountThisLife >= gs->BGMChangeStarCount())
    if (SoundManager* s = SoundManager::Instance()) s->ChangeTimePlayBGM(SoundManager::BGM::MAIN, false);
  if (stars) stars->CountThisLife = 0;
  mInvincibleTime = gs ? gs->InvincibleTime() : 0.f;
  // Never below 0, also when the tuning makes a hit cost more lives than are left: the continue adds its lives
  // to this count, and from below 0 it would resume a run that has none.
  Count(std::max(0, Count() - num));
  if (Count() == 1) CreateLastOne();
  else RemoveLastOne();
  if (eng::SpriteRenderer* r = StarLifeRenderer.get()) {
    const int i = std::clamp(Count(), 0, MAXCOUNT + MAX_UP_COUNT);
    if (size_t(i) < StarLifeSpriteList.size()) r->sprite = StarLifeSpriteList[size_t(i)];
  }
  CheckGameOver(e);
  // The target goes 0.1 s later, so this method leaves it in place while the GameOver and Damaged
  // listeners run.
  startTask(DestroyObj(eng::Ref<DamageBase>(target)));
  EventManager::Send(GameEvent::Damaged, nullptr);
}

void Life::CheckGameOver(DamageEventArgs* e) {
  if (Count() > 0) return;
  if (SoundManager* s = SoundManager::Instance()) s->GameOver(e);
  EventManager::Send(GameEvent::GameOver, e);
}

eng::Task Life::DestroyObj(eng::Ref<DamageBase> target) {
  co_await eng::WaitSeconds{0.1};
  // Something else may have removed the target during the wait, hence the Ref.
  if (DamageBase* d = target.get()) d->Destroy();
}

void Life::StartSetAnchor(GameEventArgs*) {
  const Gamesetting* gs = Gamesetting::InstanceOrNull();
  // Takes the life straight from the count, outside the damage path, so no invincibility starts.
  if (gs && gs->IsUserActionExpendLife()) Count(std::max(0, Count() - 1));
}

void Life::EndAnchor(GameEventArgs*) {
  if (SoundManager* s = SoundManager::Instance()) s->EndAnchor();
}

void Life::update() {
  if (mInvincibleTime <= 0) return;
  mInvincibleTime -= engine().time().deltaTime;
  if (mInvincibleTime < 0) mInvincibleTime = 0;
}

void Life::AutoBuy() {
  CoinCounter* coins = CoinCounter::InstanceOrNull();
  const Gamesetting* gs = Gamesetting::InstanceOrNull();
  if (coins && gs)
    while (coins->IsLifeBuy() && !IsMaxLife()) {
      // Each pass raises the count by one, so the loop ends at the limit at the latest: from 1
      // life with MaxLife 3 it buys at most two.
      Add(1);
      coins->Add(-gs->UseCoin(), kCounterMax);
    }
  if (SaveData* save = SaveData::InstanceOrNull()) {
    const eng::StoreBatch booking = save->Transaction();  // the lives and the coins they cost land together
    save->NowLife(Count());
    if (coins) save->Coin(coins->Count);
    save->MaxLife(Count());
  }
}

void Life::RecoveryLife() { startTask(AutoRecovery(), "AutoRecovery"); }

// The limit is tested before each life, and each one is saved before the sound and the wait, so a
// recovery cut short keeps the lives already given.
eng::Task Life::AutoRecovery() {
  for (;;) {
    if (IsMaxLife()) {
      co_await eng::NextFrame{};
      co_return;
    }
    Add(1);
    if (SaveData* save = SaveData::InstanceOrNull()) {
      save->NowLife(Count());
      save->MaxLife(Count());
    }
    const Gamesetting* gs = Gamesetting::InstanceOrNull();
    if (SoundManager* s = SoundManager::Instance()) s->PlaySE(gs ? gs->RecoveryLifeSE() : SoundManager::SE::BUY);
    co_await eng::WaitSeconds{gs ? gs->RecoveryIntervalTime() : 0.0};
  }
}

}  // namespace game
