#include "game/runend/tips_controller.h"

#include "engine/core/engine.h"
#include "game/runend/continue_controller.h"

namespace game {

namespace {
void show(eng::GameObject* o, bool on) {
  if (o) o->setActive(on);
}
}  // namespace

void TipsController::BoostDispTips() {
  show(mTipsPanel.get(), true);
  if (ContinueController* c = mContinueController.get()) c->Clear();
}

bool TipsController::CanContinue() {
  ContinueController* c = mContinueController.get();
  return c && (c->CanAdsContinue() || c->CanCoinContinue());
}

eng::Task TipsController::startDispTips() {
  eng::Ref<TipsController> self(this);
  // The last tip of the list is kept out of the draw; with a single tip that one is shown.
  const int n = int(TipsObject.size());
  mTipIndex = n <= 1 ? (n == 1 ? 0 : -1) : engine().random().range(0, n - 1);
  eng::Ref<eng::GameObject> tip = mTipIndex >= 0 ? TipsObject[size_t(mTipIndex)] : eng::Ref<eng::GameObject>{};
  show(tip.get(), true);
  eng::Ref<ContinueController> cc = mContinueController;
  if (ContinueController* c = cc.get()) {
    c->gameObject().setActive(true);
    c->Init();
  }
  co_await eng::WaitSeconds{0.3};
  for (;;) {
    ContinueController* c = cc.get();
    if (!c || c->IsContinue() || c->GoNext()) break;
    co_await eng::NextFrame{};
  }
  // The container first: its leave then shows the offer as it stood, tip and buttons included (switched off
  // before it, they would be gone from the picture the frame the leave starts).
  if (TipsController* t = self.get()) show(t->mTipsPanel.get(), false);
  show(tip.get(), false);
  if (ContinueController* c = cc.get()) c->gameObject().setActive(false);
}

void TipsController::EndDispTips() {
  for (auto& t : TipsObject) show(t.get(), false);
  if (ContinueController* c = mContinueController.get()) c->gameObject().setActive(false);
  show(mTipsPanel.get(), false);
}

bool TipsController::IsContinue() {
  ContinueController* c = mContinueController.get();
  return c && c->IsContinue();
}

bool TipsController::GoNext() {
  ContinueController* c = mContinueController.get();
  return !c || c->GoNext();
}

}  // namespace game
