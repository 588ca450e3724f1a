#include "game/runend/continue_controller.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/physics/picking.h"
#include "game/data/gamesetting.h"
#include "game/data/save_data.h"
#include "game/life/life.h"
#include "game/score/coin_counter.h"

namespace game {

namespace {
void show(const eng::Ref<eng::GameObject>& o, bool on) {
  if (eng::GameObject* g = o.get()) g->setActive(on);
}
}  // namespace

void ContinueAdsButton::SetActive(bool is_active) {
  show(mOnButton, is_active);
  show(mOffButton, !is_active);
}

void ContinueCoinButton::SetActive(int need_coin, bool is_active) {
  for (auto* o : {&m20On, &m20Off, &m30On, &m30Off, &m50On, &m50Off}) show(*o, false);
  switch (need_coin) {
    case 50: show(is_active ? m50On : m50Off, true); break;
    case 30: show(is_active ? m30On : m30Off, true); break;
    case 20: show(is_active ? m20On : m20Off, true); break;
    default: break;
  }
}

bool ContinueController::UnderContinueLimit() const {
  SaveData* save = SaveData::Instance();
  Gamesetting* gs = Gamesetting::Instance();
  return save && gs && save->ContinueCount() < gs->ContinueMaxCount();
}

bool ContinueController::CanAdsContinue() {
  if (!UnderContinueLimit()) return false;
  Ads* ads = Ads::Instance();
  return ads && (ads->mDbgFlg || ads->IsAdsInitialize());
}

bool ContinueController::CanCoinContinue() {
  CoinCounter* c = CoinCounter::Instance();
  return c && c->Count >= m_NeedCointNum && UnderContinueLimit();
}

void ContinueController::Init() {
  SaveData* save = SaveData::Instance();
  Gamesetting* gs = Gamesetting::Instance();
  if (gs) m_NeedCointNum = gs->GetContinueNeedCoinList((save ? save->ClearStageCount() : 0) - 1);
  if (ContinueCoinButton* b = m_CoinBuntton.get()) b->SetActive(m_NeedCointNum, CanCoinContinue());
  if (ContinueAdsButton* b = m_AdButton.get()) b->SetActive(CanAdsContinue());
  Clear();
  startTask(CoinSEPlay(), "CoinSEPlay");
  startTask(AdsSEPlay(), "AdsSEPlay");
}

eng::Task ContinueController::CoinSEPlay() {
  co_await eng::WaitSeconds{m_CoinSeDelay};
  if (SoundManager* s = SoundManager::Instance()) s->PlaySE(m_CoinSE);
}

eng::Task ContinueController::AdsSEPlay() {
  co_await eng::WaitSeconds{m_AdsSeDelay};
  if (SoundManager* s = SoundManager::Instance()) s->PlaySE(m_AdsSE);
}

void ContinueController::ClickUpdate(eng::GameObject* clicked) {
  if (m_IsContinue || !clicked) return;
  const std::string& name = clicked->name();
  if (name == "Ads_Button_on") {
    eng::Ref<ContinueController> self(this);
    if (Ads* ads = Ads::Instance())
      ads->Play([self](Ads::Outcome o) {
        if (ContinueController* c = self.get()) c->HandleShowResult(o);
      });
  } else if (name == "Coin_Button_on") {
    Gamesetting* gs = Gamesetting::Instance();
    SaveData* save = SaveData::Instance();
    const eng::StoreBatch booking(engine().store());  // the price lands with the continue it bought
    if (CoinCounter* c = CoinCounter::Instance()) {
      c->Set(std::max<std::int64_t>(0, c->Count - m_NeedCointNum), gs ? gs->MaxCoin() : 999);
      // The price is paid for good even if the app is closed before the result books the run.
      if (save) save->Coin(c->Count);
    }
    if (Life* l = Life::Instance()) l->Add(std::min(gs ? gs->CoinContinueLifeNum() : 1, Life::MaxLife()));
    if (save) save->ContinueCount(save->ContinueCount() + 1);
    m_IsContinue = true;
  } else if (name == "Next_button") {
    m_GoNext = true;
  }
}

void ContinueController::HandleShowResult(Ads::Outcome) {
  // Every outcome continues: the player is not punished for a video that failed or was closed early. A video
  // that turns up only after the player went on to the result reports to an offer that is gone: the run has
  // ended, and lives given now would make the saved state look like a run interrupted with lives left.
  if (m_IsContinue || m_GoNext) return;
  Gamesetting* gs = Gamesetting::Instance();
  if (Life* l = Life::Instance()) l->Add(std::min(gs ? gs->AdsContinueLifeNum() : 1, Life::MaxLife()));
  if (SaveData* save = SaveData::Instance()) save->ContinueCount(save->ContinueCount() + 1);
  m_IsContinue = true;
}

void ContinueMenuButton::onEnable() { mShownAt = engine().time().realtimeSinceStartup; }

bool ContinueMenuButton::PushOK() const {
  return engine().time().realtimeSinceStartup - mShownAt >= double(PushWaitTime);
}

void ContinueMenuButton::onPointerDown(const eng::PointerEvent&) {
  if (!PushOK()) return;
  if (ListenerBase* l = mListener.get()) l->ClickUpdate(&gameObject());
}

}  // namespace game
