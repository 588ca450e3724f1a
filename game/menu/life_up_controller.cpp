/*
 * Runs the life-up shop, with LifeUpController as the hub for taps, tasks and video results and
 * the smaller components as its views. A purchase goes from LifeUpBuyButton through
 * ItemBuyController to the controller, which changes Life, CoinCounter and SaveData and then
 * redraws through Refresh. A video locks the buttons, and its result starts the star redraw and
 * the wait that unlocks them. The views read the current counts when redrawn, so the state has to
 * change before the redraw.
 */
#include "game/menu/life_up_controller.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/physics/picking.h"
#include "engine/render/sprite_renderer.h"
#include "game/data/gamesetting.h"
#include "game/data/save_data.h"
#include "game/life/ads.h"
#include "game/life/life.h"
#include "game/menu/button_controller.h"
#include "game/menu/life_up_buy_button.h"
#include "game/score/coin_counter.h"

namespace game {
namespace {

void setActive(const eng::Ref<eng::GameObject>& r, bool on) {
  if (eng::GameObject* o = r.get()) o->setActive(on);
}

// The pick boxes of an object and its children, inactive ones included (a hidden button must stay locked).
void setBoxColliders(eng::GameObject* o, bool enabled) {
  if (!o) return;
  for (auto* c : o->getComponentsInChildren<eng::BoxCollider>(true)) c->setEnabled(enabled);
}

void fixAll(const eng::CloneMap& map, std::vector<eng::Ref<eng::GameObject>>& list) {
  for (auto& r : list) map.fix(r);
}

}  // namespace

bool IsLifePurchasePossible() {
  const CoinCounter* coins = CoinCounter::InstanceOrNull();
  // Without a coin counter the answer is no, so the button shows its grey look and ItemBuy does
  // nothing.
  return !Life::IsMaxLife() && coins && coins->IsLifeBuy();
}

// ---- purchase button and caption ---------------------------------------------------------------------------

void ItemBuyController::ChangeButton() {
  const bool possible = IsLifePurchasePossible();
  setActive(mOnButton, possible);
  setActive(mOffButton, !possible);
}

void ItemBuyController::ChangeText() {
  const bool max = Life::IsMaxLife();
  const bool poor = !max && !IsLifePurchasePossible();
  // The full-lives caption wins over the lack of coins: a player at the limit sees it whatever the
  // coins are, and "not enough" is left for a player below the limit.
  eng::SpriteRenderer* shown = max ? mMaxTextSpriteRenderer.get()
                                   : (poor ? mNotEnoughTextSpriteRenderer.get() : mTextSpriteRenderer.get());
  for (eng::SpriteRenderer* r :
       {mTextSpriteRenderer.get(), mMaxTextSpriteRenderer.get(), mNotEnoughTextSpriteRenderer.get()})
    if (r) r->gameObject().setActive(r == shown);
  if (shown) shown->sprite = max ? mMaxTextSprite : (poor ? mNotEnoughCoinSprite : mOnTextSprite);
}

void ItemBuyController::ItemBuy() {
  if (LifeUpController* c = mLifeUpController.get()) c->ItemBuy();
}

void ItemBuyController::ColliderSetting(bool enabled) {
  setBoxColliders(mOnButton.get(), enabled);
  setBoxColliders(mOffButton.get(), enabled);
}

void ItemBuyController::remapRefs(const eng::CloneMap& map) {
  map.fix(mOnButton);
  map.fix(mOffButton);
  map.fix(mTextSpriteRenderer);
  map.fix(mMaxTextSpriteRenderer);
  map.fix(mNotEnoughTextSpriteRenderer);
  map.fix(mLifeUpController);
}

void LifeUpBuyButton::onSelect() {
  if (ItemBuyController* c = mController.get()) c->ItemBuy();
}

void LifeUpBuyButton::remapRefs(const eng::CloneMap& map) { map.fix(mController); }

// ---- life-limit number -------------------------------------------------------------------------------------

void LimitUpNumber::Init() {
  // The two tables run in parallel: entry p is a digit and the index of the number object that
  // holds it. Entries 5 and 6 are the 0 and the 1 of the number 10, so both point to parent 5.
  static const char* const kDigit[] = {"5", "6", "7", "8", "9", "0", "1"};
  static const int kParent[] = {0, 1, 2, 3, 4, 5, 5};
  mRedNumberList.clear();
  mWhiteNumberList.clear();
  for (int p = 0; p < 7; ++p) {
    // A missing parent still adds empty entries, which keeps p the same index in both colour lists
    // for UpdateLimitNumber.
    eng::GameObject* parent = size_t(kParent[p]) < mNumberObjectList.size()
                                  ? mNumberObjectList[size_t(kParent[p])].get()
                                  : nullptr;
    const std::string d = kDigit[p];
    mRedNumberList.emplace_back(parent ? parent->find(d + "_red") : nullptr);
    mWhiteNumberList.emplace_back(parent ? parent->find(d + "_white") : nullptr);
  }
  UpdateLimitNumber();
}

void LimitUpNumber::UpdateLimitNumber() {
  const SaveData* save = SaveData::InstanceOrNull();
  // The saved limit serves as an index into the number list, hence the clamp: 0 shows the 5 and 2
  // shows the 7. Missing save data counts as 0.
  const int limit = std::clamp(save ? save->LifeLimit() : 0, 0, Life::MAX_UP_COUNT);
  for (size_t i = 0; i < mNumberObjectList.size(); ++i) setActive(mNumberObjectList[i], int(i) == limit);
  const bool white = IsLifePurchasePossible();
  auto show = [&](int p) {
    // The red digit stays on in either case; the white one is switched over it, so a purchase
    // becoming possible or impossible changes just the white.
    if (size_t(p) < mRedNumberList.size()) setActive(mRedNumberList[size_t(p)], true);
    if (size_t(p) < mWhiteNumberList.size()) setActive(mWhiteNumberList[size_t(p)], white);
  };
  if (limit < Life::MAX_UP_COUNT) {
    show(limit);
  } else {
    // The highest limit is the one number with two digits, so both of its entries have to be
    // switched.
    show(5);
    show(6);
  }
}

void LimitUpNumber::remapRefs(const eng::CloneMap& map) {
  fixAll(map, mNumberObjectList);
  fixAll(map, mRedNumberList);
  fixAll(map, mWhiteNumberList);
}

// ---- stars -------------------------------------------------------------------------------------------------

void LifeUpStar::UpdateStar() {
  const int c = std::clamp(Life::Count(), 0, int(mLifeList.size()));
  // At most five: the last five up to the count (the list's second five stand on the slots of the first). Only
  // the stars that change are switched, so that a star's entrance plays for a new life alone.
  for (int i = 0; i < int(mLifeList.size()); ++i) {
    eng::GameObject* o = mLifeList[size_t(i)].get();
    // With 7 lives the range is 2 to 6, so stars 0 and 1 go off; with 3 lives it is 0 to 2.
    const bool on = i >= std::max(0, c - 5) && i < c;
    if (o && o->activeSelf() != on) o->setActive(on);
  }
}

// Judges by the star of the last life under the limit, not by the life count, so AutoRecovery goes
// on until the star row has caught up. A limit of 7 looks at index 6. A limit outside the list
// counts as full, which lets that task end.
bool LifeUpStar::IsMax() const {
  const int i = Life::MaxLife() - 1;
  if (i < 0 || size_t(i) >= mLifeList.size()) return true;
  const eng::GameObject* o = mLifeList[size_t(i)].get();
  return o && o->activeSelf();
}

void LifeUpStar::remapRefs(const eng::CloneMap& map) {
  map.fix(mLifeCover);
  fixAll(map, mLifeList);
}

// ---- video button and switch -------------------------------------------------------------------------------

void LifeUpAdsButton::ButtonUpDate(bool is_active, bool is_button_click) {
  // On a click the other look is left as it is; the next pass of CheckAdsTime, which passes false
  // for the click, switches it off.
  setActive(is_active ? mAdsOnObject : mAdsOffObject, true);
  if (!is_button_click) setActive(is_active ? mAdsOffObject : mAdsOnObject, false);
}

void LifeUpAdsButton::ColliderSetting(bool enabled) {
  setBoxColliders(mAdsOnObject.get(), enabled);
  setBoxColliders(mAdsOffObject.get(), enabled);
}

void LifeUpAdsButton::remapRefs(const eng::CloneMap& map) {
  map.fix(mAdsOnObject);
  map.fix(mAdsOffObject);
}

void AutoBuyButton::ChangeSprite(bool is_on_button) {
  if (eng::GameObject* o = mAutoBuyButton.get())
    if (auto* s = o->getComponent<ButtonSwitcher>()) s->ChangeSprite(is_on_button);
}

void AutoBuyButton::ColliderSetting(bool enabled) { setBoxColliders(mAutoBuyButton.get(), enabled); }

void AutoBuyButton::remapRefs(const eng::CloneMap& map) { map.fix(mAutoBuyButton); }

// ---- the shop ----------------------------------------------------------------------------------------------

void LifeUpController::onStart() {
  startTask(CheckAdsTime(), "CheckAdsTime");
  Init();
}

bool LifeUpController::IsVideoUsable() {
  Ads* ads = Ads::InstanceOrNull();
  return ads && (ads->mDbgFlg || ads->IsAdsInitialize());
}

bool LifeUpController::IsAdsView() const { return !mIsAdsViewing && !Life::IsMaxLife(); }

void LifeUpController::Init() {
  UpdateAdsButton(IsVideoUsable() && IsAdsView(), false);
  if (LimitUpNumber* n = mLimitUpNumber.get()) n->Init();
  if (LifeUpStar* s = mLifeUpStar.get()) s->UpdateStar();
  if (ItemBuyController* b = mBuyController.get()) {
    b->ChangeButton();
    b->ChangeText();
  }
  ButtonCollisionSetting(true);
  const SaveData* save = SaveData::InstanceOrNull();
  if (AutoBuyButton* a = mAutoBuyButton.get()) a->ChangeSprite(save && save->AutoBuy() != 0);
  mIsAdsViewing = false;
}

// Polls for as long as the task lives, because the video service can become ready and the lives
// can reach the limit without a call to this class.
eng::Task LifeUpController::CheckAdsTime() {
  for (;;) {
    co_await eng::WaitSeconds{0.1};
    UpdateAdsButton(IsVideoUsable() && IsAdsView(), false);
  }
}

void LifeUpController::UpdateAdsButton(bool is_active, bool is_button_click) {
  if (LifeUpAdsButton* a = mAdsBuyButton.get()) a->ButtonUpDate(is_active, is_button_click);
}

void LifeUpController::Refresh() {
  if (LifeUpStar* s = mLifeUpStar.get()) s->UpdateStar();
  if (LimitUpNumber* n = mLimitUpNumber.get()) n->UpdateLimitNumber();
  if (ItemBuyController* b = mBuyController.get()) {
    b->ChangeText();
    b->ChangeButton();
  }
}

void LifeUpController::ItemBuy() {
  // Asked again at the moment of purchase, since the button shows the state of its last redraw and
  // lives or coins may have changed since.
  if (!IsLifePurchasePossible()) return;
  Life* life = Life::InstanceOrNull();
  CoinCounter* coins = CoinCounter::InstanceOrNull();
  const Gamesetting* gs = Gamesetting::InstanceOrNull();
  SaveData* save = SaveData::InstanceOrNull();
  // Life, coins and price are all needed before anything changes, or one side of the trade would
  // be booked alone. Save data is optional: without it the purchase counts in memory.
  if (!life || !coins || !gs) return;
  // The life and its price land together: a process killed in between keeps neither.
  const eng::StoreBatch booking(engine().store());
  life->Add(mItemBuyCount);
  if (save) save->NowLife(Life::Count());
  coins->Add(-gs->UseCoin(), kCounterMax);
  if (save) {
    save->Coin(coins->Count);
    save->MaxLife(Life::Count());
  }
  Refresh();
}

void LifeUpController::AutoBuyButtonClick(bool is_active) {
  SaveData* save = SaveData::InstanceOrNull();
  if (is_active) {
    if (save) save->AutoBuy(1);
    // Switching on runs the automatic purchase at once, after the setting is stored; lives and
    // coins may change by it, hence the Refresh at the end.
    if (Life* life = Life::InstanceOrNull()) life->AutoBuy();
  } else if (save) {
    save->AutoBuy(0);
  }
  Refresh();
}

void LifeUpController::ClickUpdate(eng::GameObject* clicked) {
  AutoBuyButton* a = mAutoBuyButton.get();
  eng::GameObject* sw = a ? a->mAutoBuyButton.get() : nullptr;
  // The null test matters on its own: with no switch present sw is null too, and an empty click
  // would compare equal to it.
  if (!clicked || clicked != sw) return;
  if (auto* s = clicked->getComponent<ButtonSwitcher>()) AutoBuyButtonClick(s->IsOnButton());
}

void LifeUpController::AdsButtonClick() {
  UpdateAdsButton(false, true);
  ButtonCollisionSetting(false);
  // Has to be set before the video is played or reported as failed, because HandleShowResult drops
  // a result that arrives while this is false, and the buttons locked above would then stay
  // locked.
  mIsAdsViewing = true;
  Ads* ads = Ads::InstanceOrNull();
  if (ads && ads->mDbgFlg) startTask(AutoRecovery(), "AutoRecovery");
  if (!ads) {
    HandleShowResult(eng::RewardedVideo::Outcome::Failed);
    return;
  }
  // The result may come after the shop is gone, so the callback holds a Ref and does nothing once
  // that is empty, where a plain pointer would dangle.
  eng::Ref<LifeUpController> self(this);
  ads->Play([self](eng::RewardedVideo::Outcome o) {
    if (LifeUpController* c = self.get()) c->HandleShowResult(o);
  });
}

void LifeUpController::HandleShowResult(eng::RewardedVideo::Outcome result) {
  // One report per video: a second one would start a second recovery and restore two lives per step.
  if (!mIsAdsViewing) return;
  mIsAdsViewing = false;
  if (result == eng::RewardedVideo::Outcome::Finished) {
    if (Life* life = Life::InstanceOrNull()) life->RecoveryLife();
    startTask(AutoRecovery(), "AutoRecovery");
  }
  // Runs for a failed video too, since this task is what unlocks the buttons.
  startTask(IsDrawRewardPlate(), "IsDrawRewardPlate");
}

// Adds no lives itself: once per recovery interval it redraws the stars from the life count, until
// IsMax sees the last one lit. Captions, button and limit number are redrawn at the end, when the
// row is full.
eng::Task LifeUpController::AutoRecovery() {
  for (;;) {
    LifeUpStar* stars = mLifeUpStar.get();
    if (!stars || stars->IsMax()) {
      if (ItemBuyController* b = mBuyController.get()) {
        b->ChangeText();
        b->ChangeButton();
      }
      if (LimitUpNumber* n = mLimitUpNumber.get()) n->UpdateLimitNumber();
      co_await eng::NextFrame{};
      co_return;
    }
    stars->UpdateStar();
    const Gamesetting* gs = Gamesetting::InstanceOrNull();
    co_await eng::WaitSeconds{gs ? gs->RecoveryIntervalTime() : 0.0};
  }
}

// Keeps the buttons locked while the ads object still draws its plate, checking every 0.1 s.
// Without an ads object the wait ends at once and the buttons are unlocked.
eng::Task LifeUpController::IsDrawRewardPlate() {
  for (;;) {
    const Ads* ads = Ads::InstanceOrNull();
    if (!ads || !ads->IsDrawPlate()) break;
    co_await eng::WaitSeconds{0.1};
  }
  ButtonCollisionSetting(true);
}

void LifeUpController::ButtonCollisionSetting(bool enabled) {
  setBoxColliders(mBackButton.get(), enabled);
  if (ItemBuyController* b = mBuyController.get()) b->ColliderSetting(enabled);
  if (LifeUpAdsButton* a = mAdsBuyButton.get()) a->ColliderSetting(enabled);
  if (AutoBuyButton* a = mAutoBuyButton.get()) a->ColliderSetting(enabled);
}

void LifeUpController::remapRefs(const eng::CloneMap& map) {
  map.fix(mAutoBuyButton);
  map.fix(mAdsBuyButton);
  map.fix(mLimitUpNumber);
  map.fix(mLifeUpStar);
  map.fix(mBuyController);
  map.fix(mBackButton);
}

}  // namespace game
