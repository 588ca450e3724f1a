#include "game/runend/result_parts.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/physics/picking.h"
#include "engine/render/sprite_renderer.h"
#include "game/data/gamesetting.h"
#include "game/data/save_data.h"

namespace game {

namespace {

void show(const eng::Ref<eng::GameObject>& o, bool on) {
  if (eng::GameObject* g = o.get()) g->setActive(on);
}

bool shown(const eng::Ref<eng::GameObject>& o) {
  const eng::GameObject* g = o.get();
  return g && g->activeSelf();
}

// Every box collider of the object and its children, inactive ones included (the other button of a pair).
void boxColliders(const eng::Ref<eng::GameObject>& o, bool enabled) {
  if (eng::GameObject* g = o.get())
    for (auto* b : g->getComponentsInChildren<eng::BoxCollider>(true)) b->setEnabled(enabled);
}

}  // namespace

// ---- ResultButton ----

void ResultButton::onEnable() {
  mShownAt = engine().time().realtimeSinceStartup;
  mPushOk = false;
}

bool ResultButton::PushOK() const {
  return mPushOk || engine().time().realtimeSinceStartup - mShownAt >= double(PushWaitTime);
}

void ResultButton::onPointerDown(const eng::PointerEvent&) {
  if (!PushOK()) return;
  if (ListenerBase* l = mListener.get()) l->ClickUpdate(&gameObject());
}

// ---- ResultAdsButton ----

void ResultAdsButton::UpdateButton(bool is_active, bool is_button_click) {
  eng::GameObject* on = mAdsOnButton.get();
  if (!is_active) show(mAdsOffButton, true);
  if (is_active && on && !on->activeSelf()) {
    on->setActive(true);
    // The entrance animation of the menus is not part of this screen's scene content; the button comes in as is.
    if (auto* b = on->getComponent<ResultButton>()) b->SetPushOk(true);
  }
  if (!is_button_click) {
    if (is_active) show(mAdsOffButton, false);
    else show(mAdsOnButton, false);
  }
}

void ResultAdsButton::ColliderSetting(bool enabled) {
  boxColliders(mAdsOnButton, enabled);
  boxColliders(mAdsOffButton, enabled);
}

// ---- ResultGiftButton ----

void ResultGiftButton::Init() {
  show(mGiftOnButton, false);
  show(mGiftOffButton, false);
  const SaveData* save = SaveData::Instance();
  if (save && save->IsPresent()) show(mGiftOnButton, true);
  else show(mGiftOffButton, true);
}

void ResultGiftButton::ColliderSetting(bool enabled) {
  boxColliders(mGiftOnButton, enabled);
  boxColliders(mGiftOffButton, enabled);
}

// ---- ResultGiftDay ----

void ResultGiftDay::Init() {
  for (auto& o : mLoginNumberList) show(o, false);
  const SaveData* save = SaveData::Instance();
  if (!save || mLoginNumberList.empty()) return;
  // A negative count (only from outside the game) takes the first day.
  const int day = std::max(0, save->LoginCount()) % 7;
  if (size_t(day) < mLoginNumberList.size()) show(mLoginNumberList[size_t(day)], true);
}

// ---- ResultRewardPlate ----

void ResultRewardPlate::Init() {
  for (auto& o : mRewardPlateList) show(o, false);
  show(mEffectObject, false);
}

void ResultRewardPlate::DrawPlateSetting(int login_day) {
  for (auto& o : mRewardPlateList) show(o, false);
  if (login_day >= 0 && size_t(login_day) < mRewardPlateList.size()) {
    if (!mRewardPlateList[size_t(login_day)]) MakePlate(size_t(login_day));
    show(mRewardPlateList[size_t(login_day)], true);
  }
  show(mEffectObject, true);
}

void ResultRewardPlate::MakePlate(size_t day) {
  if (day >= mRewardPlatePrefabList.size()) return;
  const eng::GameObject* tmpl = mRewardPlatePrefabList[day].get();
  if (!tmpl) return;
  // The template is off: the copy's hooks run when it shows, after it is wired up here.
  eng::GameObject* plate = engine().instantiate(*tmpl, &gameObject());
  plate->setName(tmpl->name());  // the plate's own name, as the screen's other parts have
  if (auto* closer = plate->getComponent<ResultPlateCloser>()) closer->mAlsoHide.assign(1, mEffectObject);
  mRewardPlateList[day] = plate;
}

bool ResultRewardPlate::IsDrawPlate() const {
  return std::any_of(mRewardPlateList.begin(), mRewardPlateList.end(), [](auto& o) { return shown(o); });
}

// ---- ResultStageRecord ----

void ResultStageRecord::Init() {
  for (auto& o : NumberList) show(o, false);
  const SaveData* save = SaveData::Instance();
  long long n = save ? save->ClearStageCount() : 0;
  if (n < 0) n = 0;  // only from outside the game
  if (n > 9999) n = 9999;
  std::vector<int> digits;
  do {
    digits.insert(digits.begin(), int(n % 10));
    n /= 10;
  } while (n > 0);
  for (size_t k = 0; k < digits.size() && k < NumberList.size(); ++k) {
    eng::GameObject* o = NumberList[k].get();
    if (!o) continue;
    o->setActive(true);
    if (auto* r = o->getComponent<eng::SpriteRenderer>(); r && size_t(digits[k]) < SpriteList.size())
      r->sprite = SpriteList[size_t(digits[k])];
  }
  // Init runs again when the player comes back from the options: move from the one-digit place, not further.
  if (!mHasHome) {
    mHome = gameObject().localPosition();
    mHasHome = true;
  }
  eng::Vec3 p = mHome;
  p.x -= float(digits.size() - 1) * kHalfDigitStep;
  gameObject().setLocalPosition(p);
}

// ---- ResultMaxLifeNotice ----

void ResultMaxLifeNotice::Init(int list_idx, int) {
  for (auto& o : mLimitLifeObjectArray) show(o, false);
  if (list_idx >= 0 && size_t(list_idx) < mLimitLifeObjectArray.size())
    show(mLimitLifeObjectArray[size_t(list_idx)], true);
}

// ---- ResultGiftAmount ----

namespace {

// Moves the shown digits of a row to its first places, keeping their order.
void packRow(NumberRow& row, std::vector<eng::Vec3>& places) {
  if (places.size() != row.size()) {
    places.clear();
    for (const auto& r : row) places.push_back(r ? r->gameObject().localPosition() : eng::Vec3{});
  }
  size_t next = 0;
  for (const auto& r : row)
    if (r && r->gameObject().activeSelf()) r->gameObject().setLocalPosition(places[next++]);
}

}  // namespace

void ResultGiftAmount::onEnable() {
  const Gamesetting* gs = Gamesetting::InstanceOrNull();
  if (!gs) return;
  FillNumberRow(mCoinDigits, gs->GetLoginBonusCoin(mDay), true);
  FillNumberRow(mStarDigits, gs->GetLoginBonusStar(mDay), true);
  packRow(mCoinDigits, mCoinPlaces);
  packRow(mStarDigits, mStarPlaces);
}

// ---- ResultPlateCloser ----

void ResultPlateCloser::onEnable() { mShownAt = engine().time().realtimeSinceStartup; }

void ResultPlateCloser::update() {
  if (engine().time().realtimeSinceStartup - mShownAt >= double(mShowSeconds)) Close();
}

void ResultPlateCloser::onPointerDown(const eng::PointerEvent&) {
  if (engine().time().realtimeSinceStartup - mShownAt >= double(mTapGuard)) Close();
}

void ResultPlateCloser::Close() {
  for (auto& o : mAlsoHide) show(o, false);
  gameObject().setActive(false);
}

// ---- FlashFade ----

void FlashFade::onEnable() {
  mShownAt = engine().time().realtimeSinceStartup;
  if (auto* r = gameObject().getComponent<eng::SpriteRenderer>()) r->color.a = 1.f;
  if (SoundManager* s = SoundManager::Instance()) s->PlaySE(mSE);
}

void FlashFade::update() {
  const double t = engine().time().realtimeSinceStartup - mShownAt;
  if (t >= double(mSeconds)) {
    gameObject().setActive(false);
    return;
  }
  if (auto* r = gameObject().getComponent<eng::SpriteRenderer>()) r->color.a = float(1.0 - t / double(mSeconds));
}

}  // namespace game
