#include "game/menu/menu_game_start_move_object_controller.h"

#include <cstdio>

#include "engine/core/engine.h"
#include "engine/services/platform.h"
#include "game/data/gamesetting.h"
#include "game/data/save_data.h"
#include "game/life/ads.h"
#include "game/life/life.h"
#include "game/runend/restart_controller.h"
#include "game/score/coin_counter.h"

namespace game {

void MenuGameStartMoveObjectController::onStart() {
  Init();
  if (gameObject().name() == "Title_Menu") TitleStartUp();
}

void MenuGameStartMoveObjectController::SetFirstAlphaTime(float t) {
  if (!mAlphaParamList.empty()) mAlphaParamList.front().time = t;
}

void MenuGameStartMoveObjectController::TitleStartUp() {
  eng::Engine& e = engine();
  SaveData* save = SaveData::Instance();
  Gamesetting* gs = Gamesetting::Instance();
  if (gs && save && gs->IsDebug() && !debug) {
    gs->ApplyDebugOverrides(*save);
    debug = 1;
  }
  if (Ads* ads = Ads::InstanceOrNull()) ads->Init();
  if (save) {
    save->UpdateLifeLimit();
    save->GameStartLifeLimit(save->LifeLimit());
    Life::SetUpLife(save->LifeLimit());
    if (CoinCounter* coins = CoinCounter::InstanceOrNull()) coins->Set(save->Coin(), 9999999999LL);
  }
  InitTotalClearMark();
  InitHardModeMark();
  if (save && save->AutoBuy())
    if (Life* life = Life::InstanceOrNull()) life->AutoBuy();
  if (Ads* ads = Ads::InstanceOrNull()) ads->EffectClear();

  // A saved run: the touch prompt goes and the restart prompt takes over the title screen (which then leaves at
  // once). Without a prompt in the scene the pending step is dropped and the ordinary title shows.
  const eng::GameObject* prompt = e.findWithTag("ContinueMenu");
  const bool resume = save && save->ContinueStep() == 2 && prompt && prompt->getComponent<RestartController>();
  if (resume) SkipTitle();
  OpenRestartPromptAtTitleStartUp(e);
  if (!resume) SetFirstAlphaTime(1.f);
  if (save) save->ResultVisitState(save->ResultVisitState() | 2);

  // The share screenshot of the last run. The desktop keeps it in the data folder like the phones do, so a file
  // of that name in whatever folder the game was started from is never touched.
  if (const eng::Platform* p = e.service<eng::Platform>()) std::remove(p->dataPath("SS.png").c_str());
}

void MenuGameStartMoveObjectController::InitTotalClearMark() {
  SaveData* save = SaveData::Instance();
  const Gamesetting* gs = Gamesetting::Instance();
  if (!save || !gs) return;
  const std::int64_t total = save->TotalScore();
  int level = 0;
  for (int threshold : gs->PlanetRankUpScore()) {
    if (total < threshold) break;
    if (level < 4) level += 1;
  }
  eng::GameObject* mark = gameObject().find("Total_ex");
  if (level == save->PlanetViewLevel()) {
    if (mark) mark->setActive(false);
  } else {
    save->IsChangePlanet(1);
    if (mark) mark->setActive(true);
  }
}

void MenuGameStartMoveObjectController::InitHardModeMark() {
  const SaveData* save = SaveData::Instance();
  if (eng::GameObject* mark = gameObject().find("Hard_mode")) mark->setActive(save && !save->IsMapNormalMode());
}

void MenuGameStartMoveObjectController::SkipTitle() {
  eng::Engine& e = engine();
  for (const char* name : {"Touch to Swing", "Title_Star"})
    if (eng::GameObject* o = e.find(name)) o->setActive(false);
  SetFirstAlphaTime(0.001f);
  MoveMain();
}

}  // namespace game
