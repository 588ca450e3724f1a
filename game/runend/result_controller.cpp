#include "game/runend/result_controller.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/picking.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/services/service_host.h"
#include "game/data/gamesetting.h"
#include "game/data/save_data.h"
#include "game/life/ads.h"
#include "game/runend/result_manager.h"
#include "game/runend/result_parts.h"
#include "game/runend/result_retry_button.h"
#include "game/score/coin_counter.h"
#include "game/score/result_high_score_counter.h"
#include "game/score/result_score_counter.h"

namespace game {

void ResultController::remapRefs(const eng::CloneMap& m) {
  m.fix(mMaxLifeNotice);
  m.fix(mLoginDayNumber);
  m.fix(mAdsButton);
  m.fix(mGiftButton);
  m.fix(mRewardPlate);
  m.fix(mStageRecord);
  m.fix(mShareButton);
  m.fix(mRankButton);
  m.fix(mOptionButton);
  m.fix(mBackButton);
  m.fix(StageMapPrefab);
  m.fix(mShareBoard);
}

void ResultController::onStart() {
  // A copy brought back from the options or hints was not booked again: it shows the booked run's record.
  if (!mIsHighScore) mIsHighScore = ResultManager::IsHighScore;
  Init();
  // Back from the options or hints the run's photo is already taken: the board shows it with the rest of the
  // screen. A new capture would leave the board empty until then and photograph the board itself.
  if (!ResultManager::BookedShot.path.empty()) {
    mScreenShot = ResultManager::BookedShot;
    if (eng::GameObject* b = mShareBoard.get())
      if (auto* board = b->getComponent<ResultShareBoard>()) board->Init(mScreenShot, false);
    return;
  }
  startTask(CreateScreenShot(), "CreateScreenShot");
}

void ResultController::Init() {
  SaveData* save = SaveData::Instance();
  if (!save) return;
  save->Login();
  save->UpdateLifeLimit();

  if (ResultMaxLifeNotice* notice = mMaxLifeNotice.get()) {
    if (save->IsLimitLifeView() == 1) {
      notice->gameObject().setActive(true);
      notice->Init(save->LifeLimit() - 1, 0);
      save->IsLimitLifeView(0);
      if (SoundManager* s = SoundManager::Instance()) s->PlaySE(mLimitUpSe, mSeDelayTime);
    } else {
      notice->gameObject().setActive(false);
    }
  }

  if (auto* c = gameObject().getComponentInChildren<ResultScoreCounter>(true))
    c->Set(save->ResultTmpScore(), kCounterMax);
  if (auto* c = gameObject().getComponentInChildren<ResultHighScoreCounter>(true))
    c->Set(save->HighScore(), kCounterMax);

  if (ResultGiftDay* d = mLoginDayNumber.get()) d->Init();
  if (ResultGiftButton* g = mGiftButton.get()) g->Init();
  if (ResultRewardPlate* p = mRewardPlate.get()) p->Init();
  ButtonColliderSetting(true);
  if (ResultStageRecord* r = mStageRecord.get()) r->Init();
  if (mIsHighScore)
    if (eng::GameObject* fx = gameObject().find("PlanetScore/Planet_Icon/Result_Effect")) fx->setActive(true);

  // The coin video: offered once the short interval has passed and the title or the shop was visited since the
  // last video paid out; without that visit, once the long interval has passed.
  bool usable = false;
  Ads* ads = Ads::Instance();
  if (ads && (ads->IsAdsInitialize() || ads->mDbgFlg)) {
    if (save->IsAdsViewDateOver(Ads::RewardType::RESULT)) {
      save->ResultVisitState(save->ResultVisitState() | Ads::AdsViewStateResult);
      usable = save->ResultVisitState() == (Ads::AdsViewStateResult | Ads::AdsViewStateTitle);
    } else {
      usable = save->IsAdsViewDateOver(Ads::RewardType::LIFE_UP);
    }
  }
  if (ResultAdsButton* b = mAdsButton.get()) b->UpdateButton(usable, false);

  save->ContinueStep(0);
  RouteStartButton();
}

bool ResultController::StartGoesThroughMap() const {
  const SaveData* save = SaveData::Instance();
  return save && save->MapViewStageId() < save->ClearStageId() && save->MapViewStageId() <= 35;
}

void ResultController::RouteStartButton() {
  eng::GameObject* start = gameObject().findDeep("Result_Start_Button");
  if (!start) return;
  // Until the stage map exists (StageMapPrefab empty) every start is a fresh run. Through the map, the button's
  // menu node is to lead to StageMapPrefab (the menu navigation's SetGoToNextMenu); a menu node without a next
  // panel loads scene 2, so the start button carries none until then.
  const bool throughMap = StageMapPrefab && StartGoesThroughMap();
  if (auto* b = start->getComponent<ResultRetryButton>()) b->mFreshRun = !throughMap;
}

void ResultController::ClickUpdate(eng::GameObject* clicked_object) {
  if (!clicked_object) return;
  const std::string& name = clicked_object->name();
  if (name == "Gift_Button_on") {
    GiftButtonClicked();
  } else if (name == "Ads_Button_on") {
    AdsButtonClicked();
  } else if (name == "Share_Button") {
    eng::log::info("ShareButtonClick");
    if (ResultShareButton* s = mShareButton.get()) s->ButtonClick();
  } else if (name == "Rank_Button") {
    if (ResultRankingButton* r = mRankButton.get()) r->ButtonClick();
  }
}

void ResultController::GiftButtonClicked() {
  SaveData* save = SaveData::Instance();
  if (!save || !save->IsPresent()) return;
  const eng::StoreBatch booking = save->Transaction();  // the gift lands with its date: never paid twice
  const int day = std::max(0, save->LoginCount()) % 7;
  if (ResultRewardPlate* p = mRewardPlate.get()) p->DrawPlateSetting(day);
  const Gamesetting* gs = Gamesetting::Instance();
  if (gs) {
    if (CoinCounter* c = CoinCounter::Instance()) {
      c->Add(gs->GetLoginBonusCoin(day), gs->MaxCoin());
      save->Coin(c->Count);
    }
    save->Star(save->Star() + gs->GetLoginBonusStar(day));
  }
  save->UpdatePresentDate();
  ButtonColliderSetting(false);
  startTask(IsDrawRewardPlate(), "IsDrawRewardPlate");
}

void ResultController::AdsButtonClicked() {
  if (ResultAdsButton* b = mAdsButton.get()) b->UpdateButton(false, false);
  ButtonColliderSetting(false);
  Ads* ads = Ads::Instance();
  if (!ads) {
    ButtonColliderSetting(true);
    return;
  }
  eng::Ref<ResultController> self(this);
  ads->Play([self](Ads::Outcome o) {
    if (ResultController* rc = self.get()) rc->HandleShowResult(o);
  });
}

void ResultController::HandleShowResult(eng::RewardedVideo::Outcome result) {
  if (result == eng::RewardedVideo::Outcome::Finished)
    if (Ads* ads = Ads::Instance()) ads->Reward();
  startTask(IsDrawRewardPlate(), "IsDrawRewardPlate");
}

void ResultController::ButtonColliderSetting(bool enabled) {
  if (eng::GameObject* o = mOptionButton.get())
    if (auto* c = o->getComponent<eng::SphereCollider>()) c->setEnabled(enabled);
  if (eng::GameObject* o = mBackButton.get())
    if (auto* c = o->getComponent<eng::BoxCollider>()) c->setEnabled(enabled);
  if (ResultAdsButton* b = mAdsButton.get()) b->ColliderSetting(enabled);
  if (ResultGiftButton* b = mGiftButton.get()) b->ColliderSetting(enabled);
}

eng::Task ResultController::IsDrawRewardPlate() {
  for (;;) {
    const Ads* ads = Ads::InstanceOrNull();
    const ResultRewardPlate* plate = mRewardPlate.get();
    if (!(ads && ads->IsDrawPlate()) && !(plate && plate->IsDrawPlate())) {
      ButtonColliderSetting(true);
      co_return;
    }
    co_await eng::WaitSeconds{0.1};
  }
}

eng::Task ResultController::CreateScreenShot() {
  const std::string path = ShareImagePath(engine());
  co_await eng::WaitSeconds{1.5};
  // The share image is of the result: a video opened from it covers the whole screen, and a reward plate (the
  // daily gift's, the video's coins) covers the score and the stage. Wait them out, and the pictures' fade or
  // leave after they closed.
  auto videoShown = [](const eng::ServiceHost* h) { return h && (h->capturesPointer() || h->anyOverlay()); };
  auto plateShown = [this] {
    const Ads* ads = Ads::InstanceOrNull();
    const ResultRewardPlate* plate = mRewardPlate.get();
    return (ads && ads->IsDrawPlate()) || (plate && plate->IsDrawPlate());
  };
  for (bool waited = false;;) {
    if (videoShown(eng::ServiceHost::find(engine()))) {
      waited = true;
      co_await eng::NextFrame{};
    } else if (plateShown()) {
      waited = true;
      co_await eng::NextFrame{};
      if (!plateShown()) co_await eng::WaitRealSeconds{kPlateLeaveSeconds};
    } else {
      if (waited) co_await eng::NextFrame{};
      break;
    }
  }
  co_await eng::EndOfFrame{};
  eng::Engine& e = engine();
  eng::Renderer* renderer = e.service<eng::Renderer>();
  if (!renderer) {
    eng::log::info("no renderer: no share image");
    co_return;
  }
  // A headless run draws only the frames it was asked for; this one is needed.
  if (!renderer->autoRender()) renderer->render(e);
  eng::RgbaImage frame;
  if (!renderer->captureFrame(frame) || frame.empty()) {
    eng::log::warn("could not capture the screen for the share image");
    co_return;
  }
  const Gamesetting* gs = Gamesetting::Instance();
  eng::Vec2 size = gs ? gs->ScreenShotSize() : eng::Vec2{1, 1};
  const eng::Vec2 pos = gs ? gs->ScreenPos() : eng::Vec2{0, 0};
  if (!(size.x > 0 && size.y > 0)) {
    eng::log::warn("ScreenShotSize is empty; the share image takes the whole screen");
    size = {1, 1};
  }
  const ShareRegion r = ShareScreenRegion(frame.width(), frame.height(), size, pos);
  eng::RgbaImage shot(r.width, r.height);
  for (int y = 0; y < r.height; ++y)
    for (int x = 0; x < r.width; ++x) shot.set(x, y, frame.at(r.x + x, r.y + y));
  renderer->textures().put(kScreenShotTexture, shot);
  const float p = float(r.height) / 256.f;
  const float unitsPerPixel = 1.f / (p * 100.f);
  mScreenShot = {kScreenShotTexture, {float(r.width) * unitsPerPixel, float(r.height) * unitsPerPixel}};
  ResultManager::BookedShot = mScreenShot;
  eng::log::info("Pixel_per_Unit" + std::to_string(p));
  eng::log::info("ss.x" + std::to_string(mScreenShot.size.x));
  eng::log::info("ss.y" + std::to_string(mScreenShot.size.y));
  if (eng::GameObject* b = mShareBoard.get())
    if (auto* board = b->getComponent<ResultShareBoard>()) board->Init(mScreenShot);
  co_await eng::NextFrame{};
  // A refused write (a full disk) is already reported by savePng with the path and the reason; the share then
  // waits for an image that does not come, as it does on a platform without one.
  shot.savePng(path);
}

}  // namespace game
