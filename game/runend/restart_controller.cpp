/*
 * Offers an interrupted run at the title and tracks the answer in the saved ContinueStep. Step 2
 * opens the prompt; yes stores 3, and update clears the step to 0 once it reads 4. No stores 0 and
 * loads scene 0. RestartCount is independent of this and only plays its digit list.
 */
#include "game/runend/restart_controller.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/sprite_renderer.h"
#include "game/data/save_data.h"

namespace game {

namespace {
void show(const eng::Ref<eng::GameObject>& o, bool on) {
  if (eng::GameObject* g = o.get()) g->setActive(on);
}
void show(const eng::Ref<RestartButton>& b, bool on) {
  if (RestartButton* r = b.get()) r->gameObject().setActive(on);
}
}  // namespace

// With false the prompt is closed but the title-menu buttons are left as they are; only an open
// prompt hides them. Resetting mDecision makes update listen to the yes and no buttons again.
void RestartController::Init(bool is_continue) {
  show(mYesButton, is_continue);
  show(mNoButton, is_continue);
  show(mAnnounceText, is_continue);
  show(mBg, is_continue);
  show(mTouchScreenText, false);
  if (is_continue)
    for (auto* b : {&mLifeUpButton, &mMapButton, &mRecordButton, &mOptionButton}) show(*b, false);
  mDecision = ContinueDecision::NON;
}

void RestartController::update() {
  SaveData* save = SaveData::Instance();
  // Once an answer is given the buttons are no longer read, so a late press on the other one
  // changes nothing.
  if (mDecision != ContinueDecision::NON) {
    // The first play touch of the resumed run stores 4: the prompt's work is done.
    if (save && save->ContinueStep() == 4) {
      show(mTouchScreenText, false);
      save->ContinueStep(0);
    }
    return;
  }
  const RestartButton* yes = mYesButton.get();
  const RestartButton* no = mNoButton.get();
  // Yes is tested first, so it wins when both buttons were pressed before the same update.
  if (yes && yes->IsClick()) {
    mDecision = ContinueDecision::YES;
    if (SoundManager* s = SoundManager::Instance()) s->PlaySE(mYesSE);
    show(mYesButton, false);
    show(mNoButton, false);
    show(mAnnounceText, false);
    show(mBg, false);
    // Leaving step 2 matters here: touches are ignored while it lasts, and the resumed run waits
    // for one.
    if (save) save->ContinueStep(3);
    show(mTouchScreenText, true);
  } else if (no && no->IsClick()) {
    mDecision = ContinueDecision::NO;
    if (save) save->ContinueStep(0);
    SoundManager* s = SoundManager::Instance();
    if (s) s->PlaySE(mNoSE);
    if (s) s->StopBGM();
    engine().loadScene(0);
  }
}

void OpenRestartPromptAtTitleStartUp(eng::Engine& e) {
  SaveData* save = SaveData::Instance();
  eng::GameObject* menu = e.findWithTag("ContinueMenu");
  RestartController* rc = menu ? menu->getComponent<RestartController>() : nullptr;
  // True only with save data present, which is why the branches on it use save without another
  // check.
  const bool saved = save && save->ContinueStep() == 2;
  if (!rc) {
    if (saved) {
      eng::log::warn("restart prompt missing: the saved run is not offered");
      save->ContinueStep(0);
    }
    return;
  }
  // The title-menu buttons, by their names in the menu, unless the scene handed them over.
  const std::pair<eng::Ref<eng::GameObject>*, const char*> buttons[] = {{&rc->mLifeUpButton, "Lifeup_Button"},
                                                                        {&rc->mMapButton, "Map_Button"},
                                                                        {&rc->mRecordButton, "Total_Button"},
                                                                        {&rc->mOptionButton, "Option_Button"}};
  // Must come before Init(true), which hides these buttons through the references filled in here.
  for (auto [ref, name] : buttons)
    if (!ref->get()) *ref = e.find(name);
  if (saved) {
    // The title leaves at once: the prompt takes over the title screen.
    if (eng::GameObject* title = e.find("Title_Menu")) title->setActive(false);
    rc->Init(true);
    menu->setActive(true);
  } else {
    // The menu object's own active state is not touched; only its parts are hidden.
    rc->Init(false);
  }
}

void TitleRestartStartUp::onStart() { OpenRestartPromptAtTitleStartUp(engine()); }

void RestartCount::CountStart() {
  // Lowered before the task starts, so a caller polling IsCountMoveEnd does not see the end of an
  // earlier count.
  mIsCountMoveEnd = false;
  auto* r = gameObject().getComponent<eng::SpriteRenderer>();
  if (r && !mNumberSpriteList.empty()) r->sprite = mNumberSpriteList.front();
  startTask(CountDown(), "CountDown");
}

// The end flag rises after the last digit has had its full second: three sprites take about 3 s.
// An empty list waits for nothing and ends the count straight away.
eng::Task RestartCount::CountDown() {
  const std::vector<std::string> list = mNumberSpriteList;  // the scene may edit the field meanwhile
  for (const std::string& s : list) {
    if (auto* r = gameObject().getComponent<eng::SpriteRenderer>()) r->sprite = s;
    co_await eng::WaitSeconds{1.0};
  }
  mIsCountMoveEnd = true;
}

}  // namespace game
