/*
 * Takes a rewarded video from set-up to payment. Play stores the callback, hides the reward
 * display and then either reports Finished at once, in debug mode, or starts PlayCheck, which
 * polls until a video can be shown. The outcome travels through the callback alone; Reward is a
 * separate call that shows the plate and pays and books the coins.
 */
#include "game/life/ads.h"

#include "engine/core/engine.h"
#include "engine/render/sprite_renderer.h"
#include "game/data/gamesetting.h"
#include "game/data/save_data.h"
#include "game/score/coin_counter.h"
#include "game/sound/sound_manager.h"

namespace game {

eng::RewardedVideo* Ads::service() { return engine().service<eng::RewardedVideo>(); }

void Ads::Init() {
  if (mIsInitialize) return;
  // Raised before the debug test, so IsInitialized is also true in debug mode and update stops
  // asking.
  mIsInitialize = true;
  if (mDbgFlg) return;
  if (eng::RewardedVideo* v = service()) v->initialise(mIsIOsDevice ? mIOsDeviceId : mAndroidDevice, false);
}

bool Ads::IsAdsInitialize() {
  Init();
  eng::RewardedVideo* v = service();
  return v && v->isReady(kPlacement);
}

void Ads::update() {
  if (!mIsInitialize) Init();
}

void Ads::Play(Callback func) {
  mCallBackFunc = std::move(func);
  if (eng::GameObject* o = mRewardObject.get()) o->setActive(false);
  if (eng::GameObject* o = mConinEffect.get()) o->setActive(false);
  mCheckCount = 0;
  if (mDbgFlg) {
    if (mCallBackFunc) mCallBackFunc(Outcome::Finished);
    return;
  }
  startTask(PlayCheck(), "PlayCheck");
}

eng::Task Ads::PlayCheck() {
  mCheckCount = 0;
  // A second Play replaces the callback; the outcome goes to whoever asked last.
  for (;;) {
    if (IsAdsInitialize()) {
      // The outcome can arrive after this object is gone, so the closure holds a Ref and then
      // drops the result.
      eng::Ref<Ads> self(this);
      service()->show(kPlacement, [self](Outcome o) {
        if (Ads* a = self.get(); a && a->mCallBackFunc) a->mCallBackFunc(o);
      });
      break;
    }
    ++mCheckCount;
    // Counts refusals: 60 of them are each followed by a 0.5 s wait, which makes 30 s, and the
    // 61st reports Failed without waiting again.
    if (mCheckCount > kMaxChecks) {
      if (mCallBackFunc) mCallBackFunc(Outcome::Failed);
      break;
    }
    co_await eng::WaitSeconds{kCheckInterval};
  }
  co_await eng::NextFrame{};
}

void Ads::Reward() {
  if (eng::GameObject* o = mRewardObject.get()) o->setActive(true);
  if (eng::GameObject* o = mConinEffect.get()) o->setActive(true);
  if (SoundManager* s = SoundManager::Instance()) s->PlaySE(SoundManager::SE::REWARD);
  Gamesetting* gs = Gamesetting::Instance();
  const int give = gs ? gs->AdsGiveCoin() : 20;
  // Splits the amount into sprite indices: 20 gives units 0 and tens 2. Adding 10 before the
  // second remainder keeps a negative amount inside 0 to 9, and the tens are held to the same
  // range.
  const int units = ((give % 10) + 10) % 10;
  const int tens = give >= 100 ? 9 : (give / 10 < 0 ? 0 : give / 10);
  if (eng::SpriteRenderer* r = mCoinRenderList[0].get()) r->sprite = mCoinSpriteList[size_t(units)];
  if (eng::SpriteRenderer* r = mCoinRenderList[1].get()) r->sprite = mCoinSpriteList[size_t(tens)];
  SaveData* save = SaveData::Instance();
  // The coins and the new view dates land together: a process killed in between must not pay the video twice.
  const eng::StoreBatch booking(engine().store());
  if (CoinCounter* c = CoinCounter::Instance()) {
    c->Add(give, gs ? gs->MaxCoin() : 999);
    // Saves the counter's total after Add, not the amount given.
    if (save) save->Coin(c->Count);
  }
  if (save) {
    save->ResultVisitState(0);
    save->UpdateAdsViewDate(RewardTimeType::BOTH);
  }
}

void Ads::EffectClear() {
  if (eng::GameObject* o = mConinEffect.get(); o && o->activeSelf()) o->setActive(false);
}

bool Ads::IsDrawPlate() const {
  const eng::GameObject* o = mRewardObject.get();
  return o && o->activeSelf();
}

}  // namespace game
