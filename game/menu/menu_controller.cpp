/*
 * Decides what a tap on a menu button does: it goes forward to the panel in GoToNextMenu, goes
 * back to an earlier panel, or loads a scene. onSelect picks the route, and for a forward step
 * ForwardAction does the work tied to the button's object name. The SelectAnime and
 * SelectReturnAnime tasks then bring one panel in and hide the other when their movers have ended.
 * A forward step pushes the pressed button on the menu stack, and a back button pops it to find
 * the panel to return to. Panels made from templates are copies, recognised later by "(Clone" in
 * their names.
 */
#include "game/menu/menu_controller.h"

#include <algorithm>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/services/platform.h"
#include "game/core/menu_stack.h"
#include "game/data/save_data.h"
#include "game/life/ads.h"
#include "game/life/life.h"
#include "game/menu/enter_animations.h"
#include "game/menu/fade.h"
#include "game/menu/life_up_controller.h"
#include "game/menu/map_controller.h"
#include "game/menu/menu_game_start_move_object_controller.h"
#include "game/menu/menu_move_object_controller.h"

namespace game {

namespace {

bool contains(const std::string& s, std::string_view part) { return s.find(part) != std::string::npos; }

void stopMusic() {
  if (SoundManager* s = SoundManager::Instance()) s->StopBGM();
}

void clearAdsEffect() {
  if (Ads* ads = Ads::InstanceOrNull()) ads->EffectClear();
}

// Finds the map by search, since MakePrefab does not hand back the copy it makes. The result is
// null when the root or a map in it is not found, so callers test it.
MapController* mapUnder(eng::Engine& e, const char* root) {
  eng::GameObject* o = e.find(root);
  return o ? o->getComponentInChildren<MapController>() : nullptr;
}

// Any of the animators still playing (isAnimeEnd false); destroyed ones count as done.
template <class T>
bool anyAnimating(const std::vector<eng::Ref<T>>& list) {
  for (const auto& r : list)
    if (const T* c = r.get(); c && !c->isAnimeEnd()) return true;
  return false;
}

// Gives refs instead of raw pointers because the tasks keep these lists across frames, and an
// animator may be destroyed in between. A null root gives an empty list.
template <class T>
std::vector<eng::Ref<T>> collect(const eng::GameObject* root) {
  std::vector<eng::Ref<T>> out;
  if (root)
    for (T* c : root->getComponentsInChildren<T>()) out.emplace_back(c);
  return out;
}

}  // namespace

// Marks a panel as leaving for as long as this object lives. The animation tasks hold it as a
// local, so the mark goes on each way out of them, the early co_return included.
class MenuController::LeavingMark {
 public:
  explicit LeavingMark(eng::GameObject* panel) {
    if (!panel) return;
    // Entries whose panel has been destroyed are dropped whenever a new mark is made, so they do
    // not pile up.
    std::erase_if(sLeaving, [](const Leaving& l) { return !l.panel; });
    id_ = ++sLeavingIds;
    sLeaving.push_back({panel, id_});
  }
  ~LeavingMark() {
    // Removal goes by id and not by panel: two tasks may mark the same panel, and the first to end
    // must leave the other's mark in place. An id of 0 means that there was no panel and nothing
    // was added.
    if (id_ != 0) std::erase_if(sLeaving, [this](const Leaving& l) { return l.id == id_; });
  }
  // A copy would carry the same id, and the first of the two to die would end the mark for both.
  LeavingMark(const LeavingMark&) = delete;
  LeavingMark& operator=(const LeavingMark&) = delete;

 private:
  unsigned id_ = 0;
};

// Walks from the object up through its parents, so a button deep inside a leaving panel counts as
// leaving too.
bool MenuController::IsLeaving(const eng::GameObject& obj) {
  for (const eng::GameObject* o = &obj; o; o = o->parent())
    for (const Leaving& l : sLeaving)
      if (l.panel.get() == o) return true;
  return false;
}

// A TitleMenu that is already set is kept. MakePrefab hands it to back buttons, and SelectAnime
// compares the next panel with it.
void MenuController::onCreate() {
  if (!TitleMenu) TitleMenu = engine().find("Title_Menu");
}

// Accepts "Planet_" and exactly two digits from 01 to 18. "Planet_07" gives 0 * 10 + 7 = 7 and
// passes; "Planet_00", "Planet_19" and "Planet_7" fail.
bool MenuController::PlanetCheck(std::string_view name) {
  constexpr std::string_view prefix = "Planet_";
  // The length is tested first, which keeps the two digit reads below inside the name.
  if (name.size() != prefix.size() + 2 || name.substr(0, prefix.size()) != prefix) return false;
  const char a = name[prefix.size()], b = name[prefix.size() + 1];
  if (a < '0' || a > '9' || b < '0' || b > '9') return false;
  const int n = (a - '0') * 10 + (b - '0');
  return n >= 1 && n <= 18;
}

bool MenuController::IsAlphaOn(const eng::GameObject* obj) {
  if (!obj) return false;
  const auto* r = obj->getComponent<eng::SpriteRenderer>();
  return r && r->color.a > 0;
}

// Puts a copy of a template under the named parent, then discards the copied panel this button
// sits in, if there is one. The second step runs even when nothing was copied.
void MenuController::MakePrefab(eng::GameObject* instance, const std::string& parent_string,
                                const std::string& back_button_string) {
  eng::Engine& e = engine();
  eng::GameObject* parent = e.find(parent_string);
  // Only templates are copied: a panel of the scene (the title) is brought back by SelectAnime instead, and a copy
  // of it would put a second, live title over the first.
  if (instance && instance->isTemplate()) {
    eng::GameObject* copy = e.instantiate(*instance, parent);
    copy->setLocalPosition({0, 0, 0});
    HiddenUntilStarted::Hide(*copy);
    // A target already set on the back button is kept. A missing one becomes the title, so that
    // its tap takes the forward route in onSelect.
    if (!back_button_string.empty())
      if (eng::GameObject* back = copy->find(back_button_string))
        if (auto* m = back->getComponent<MenuController>(); m && !m->GoToNextMenu) m->GoToNextMenu = TitleMenu;
  }
  DeleteCopyObject(0.05f);
}

// Destroys the nearest parent that is a copy and stops there, so outer copies stay. A button
// outside a copied panel destroys nothing. The delay keeps this button alive for the rest of the
// tap, which still uses it after this call.
void MenuController::DeleteCopyObject(float delay_time) {
  for (eng::GameObject* o = gameObject().parent(); o; o = o->parent()) {
    if (contains(o->name(), "(Clone")) {
      engine().destroy(o, delay_time);
      return;
    }
  }
}

// The order of the tests matters: a forward target wins over isReturnBotton, and that over a
// planet name; what is left loads scene 2. The result is true for a step to the title, a scene
// load or a planet tap, and also when ForwardAction turns a tap away.
bool MenuController::onSelect() {
  if (SoundManager* s = SoundManager::Instance()) s->PlaySE(SelectSE);
  eng::Engine& e = engine();
  if (GoToNextMenu) {
    if (MenuStack* stack = BeforeMenuStack()) stack->push(this);
    // The panel's name is read before the action: a scene load or a copy may follow.
    const bool toTitle = contains(GoToNextMenu->name(), "Title");
    bool restart = false;
    bool result = toTitle;
    // False means that the tap was turned away or a scene load was asked for, so no panel
    // animation may start.
    if (!ForwardAction(restart, result)) return result;
    startTask(SelectAnime(restart));
    return toTitle;
  }
  if (isReturnBotton) {
    MenuStack* stack = BeforeMenuStack();
    // Every panel with a back button is reached forward; an empty stack (a panel of the scene opened some other
    // way) leaves the back button without effect.
    if (!stack || stack->empty()) return false;
    eng::Ref<MenuController> menu = stack->top();
    stack->pop();
    MenuController* m = menu.get();
    // The stack holds buttons, not panels: the panel to return to is the parent of the button that
    // once led away from it.
    const bool toTitle = m && m->gameObject().parent() && contains(m->gameObject().parent()->name(), "Title");
    startTask(SelectReturnAnime(menu));
    return toTitle;
  }
  // A planet slot without a forward target. Here a missing map leads to the scene load, while
  // leaveMap in ForwardAction only closes the copy in that case.
  if (PlanetCheck(gameObject().name())) {
    MapPlanetButton* button = getComponent<MapPlanetButton>();
    MapController* map = button ? button->mController.get() : nullptr;
    SaveData* save = SaveData::Instance();
    // Leaving cuts a running clear production short, so the viewed stage jumps to the cleared one;
    // otherwise it would stay where the production had got to.
    if (map && map->mIsMapClearProduction && save) save->MapViewStageId(save->ClearStageId());
    if (map && !map->IsMapChange() && !map->mResultToMap) {
      DeleteCopyObject(0.02f);
    } else {
      stopMusic();
      e.loadScene(0);
    }
    return true;
  }
  stopMusic();
  e.loadScene(2);
  return true;
}

// The action hangs on the object's name, so renaming a button in the scene changes what it does. A
// name not listed does nothing here and gets a plain panel switch. restart tells SelectAnime to
// play the next panel's start movers; each branch that calls MakePrefab sets it to false. result
// counts only when false is returned.
bool MenuController::ForwardAction(bool& restart, bool& result) {
  eng::Engine& e = engine();
  eng::GameObject* next = GoToNextMenu.get();
  const std::string& name = gameObject().name();
  SaveData* save = SaveData::Instance();
  restart = true;
  // A map change or a map opened from the result starts the game scene afresh; else the map copy just closes.
  auto leaveMap = [&](MapController* map) {
    if (map && map->mIsMapClearProduction && save) save->MapViewStageId(save->ClearStageId());
    if (map && (map->IsMapChange() || map->mResultToMap)) {
      stopMusic();
      e.loadScene(0);
      result = true;
      return false;
    }
    DeleteCopyObject(0.02f);
    return true;
  };
  // Turns away a tap on a button whose sprite has an alpha of 0 or that has no sprite. The caller
  // then reports true, as for a step to the title.
  auto gated = [&]() {
    if (IsAlphaOn(&gameObject())) return true;
    result = true;
    return false;
  };

  if (name == "Lifeup_Button") {
    if (!gated()) return false;
    MakePrefab(next, "MenuObject", "LifeUpBackButton");
    restart = false;
  } else if (name == "Map_Button") {
    if (!gated()) return false;
    MakePrefab(next, "MenuObject", "Start_Button");
    // next is still the template, so the title has to be set on the copy, which exists only after
    // MakePrefab.
    if (MapController* map = mapUnder(e, "MenuObject")) map->mTitleMenu = TitleMenu;
    restart = false;
  } else if (name == "Total_Button") {
    if (!gated()) return false;
    MakePrefab(next, "MenuObject", "TotalClearBackButton");
    restart = false;
  } else if (name == "Option_Button") {
    if (!gated()) return false;
    MakePrefab(next, "MenuObject", "Close_Button");
    clearAdsEffect();
    restart = false;
  } else if (name == "Result_Option_Button" || name == "Result_Hints_Close_Button") {
    // The empty name leaves the copy's buttons with the targets they have in the template.
    MakePrefab(next, "MenuObject", "");
    clearAdsEffect();
    restart = false;
  } else if (name == "Hints_Close_Button") {
    MakePrefab(next, "MenuObject", "Close_Button");
    clearAdsEffect();
    restart = false;
  } else if (name == "Start_Button") {
    MapController* map = gameObject().parent() ? gameObject().parent()->getComponent<MapController>() : nullptr;
    if (save) {
      // Outside a clear production the value is held to the map's 36 stages: a ClearStageId of 37
      // is stored as 36.
      save->MapViewStageId(std::min(save->ClearStageId(), 36));
      if (map && map->mIsMapClearProduction) save->MapViewStageId(save->ClearStageId());
    }
    if (!leaveMap(map)) return false;
  } else if (name == "Result_Start_Button") {
    MakePrefab(next, "MenuObject", "Start_Button");
    if (next && next->name() == "StageMap") {
      stopMusic();
      // With this set on the copy, leaving the map loads scene 0 even if the player picks no other
      // stage or mode.
      if (MapController* map = mapUnder(e, "MenuObject")) map->mResultToMap = true;
    }
    restart = false;
  } else if (PlanetCheck(name)) {
    MapPlanetButton* button = getComponent<MapPlanetButton>();
    if (!leaveMap(button ? button->mController.get() : nullptr)) return false;
  } else if (name == "Staff_Button" || name == "Result_Hints_Button" || name == "Option_Result_Close_Button") {
    MakePrefab(next, "MenuObject", "");
    restart = false;
  } else if (name == "Staff_Close_Button") {
    MakePrefab(next, "MenuObject", "Close_Button");
    restart = false;
  } else if (name == "Staff_Result_Close_Button") {
    MakePrefab(next, "MenuObject", "Option_Result_Close_Button");
    restart = false;
  } else if (name == "Hints_Button") {
    MakePrefab(next, "MenuObject", "Hints_Close_Button");
    restart = false;
  } else if (name == "BGM_Button_On" || name == "BGM_Button_Off") {
    // The tap switches to the opposite of the button's name: "BGM_Button_On" gives 0 and
    // "BGM_Button_Off" gives 1. The one value goes to music and effects alike, both in the save
    // and in the playing volumes.
    const float v = name == "BGM_Button_On" ? 0.f : 1.f;
    if (save) {
      save->BGMOnOff(v);
      save->SEOnOff(v);
    }
    if (SoundManager* s = SoundManager::Instance()) {
      s->ChangeBgmVolume(v);
      s->ChangeSeVolume(v);
    }
  } else if (name == "Ads_Button_on2") {
    if (next)
      if (auto* shop = next->getComponent<LifeUpController>()) shop->AdsButtonClick();
  } else if (name == "Normal_Button_OFF" || name == "Hard_Button_OFF") {
    // next is the map itself here. "Normal_Button_OFF" asks Reset for the normal row with true,
    // "Hard_Button_OFF" for the hard row with false.
    if (next)
      if (auto* map = next->getComponent<MapController>()) map->Reset(name == "Normal_Button_OFF");
  } else if (name == "TotalClearBackButton") {
    if (next)
      if (auto* title = next->getComponent<MenuGameStartMoveObjectController>()) title->InitTotalClearMark();
    DeleteCopyObject(0.02f);
  } else if (name == "Option_Close_Button") {
    DeleteCopyObject(0.02f);
  } else if (name == "LifeUpBackButton") {
    if (save) {
      // Sets one bit and keeps the others: 1 becomes 3, and 3 stays 3.
      save->ResultVisitState(save->ResultVisitState() | 2);
      clearAdsEffect();
      if (save->AutoBuy())
        if (Life* life = Life::InstanceOrNull()) life->AutoBuy();
    }
    DeleteCopyObject(0.02f);
  }
  return true;
}

// Plays the forward switch. The panels and movers are held as refs because DeleteCopyObject may
// destroy the current panel while this waits; hide then finds null and does nothing.
eng::Task MenuController::SelectAnime(bool restart) {
  eng::Ref<eng::GameObject> next = GoToNextMenu;
  eng::Ref<eng::GameObject> current = gameObject().parent();
  const LeavingMark leaving(current.get());
  // A copied panel left for the title is never shown again (nothing on the title leads back to it); it goes
  // when it hides instead of piling up under "MenuObject" with every visit.
  const bool dropCopy = current && next && next == TitleMenu && contains(current->name(), "(Clone");
  auto hide = [&current, dropCopy] {
    if (eng::GameObject* c = current.get()) {
      c->setActive(false);
      if (dropCopy) c->engine().destroy(c);
    }
  };
  // Found before the activation: a panel that was inactive yields none (its elements start by themselves). Only a
  // restart plays them: a panel just copied (the stage map is hundreds of objects) is not searched for nothing.
  std::vector<eng::Ref<MenuStartMoveObjectController>> starts;
  if (restart) starts = collect<MenuStartMoveObjectController>(next.get());
  if (next) next->setActive(true);
  if (restart)
    for (auto& s : starts)
      if (s) s->MoveMain();
  std::vector<eng::Ref<MenuFinishMoveObjectController>> finishes = collect<MenuFinishMoveObjectController>(
      current.get());
  // With nothing to move out, the old panel goes in the same frame, without waiting for the new
  // panel's start movers.
  if (finishes.empty()) {
    hide();  // this object is inside: the task ends here
    co_return;
  }
  for (auto& f : finishes)
    if (f) f->MoveMain();
  // Both sets are already moving, so waiting for one after the other takes only as long as the
  // slower: starts of 0.3 and finishes of 0.5 seconds take about 0.5 together.
  if (restart && !starts.empty()) {
    while (anyAnimating(starts)) co_await eng::NextFrame{};
    co_await eng::NextFrame{};
  }
  while (anyAnimating(finishes)) co_await eng::NextFrame{};
  co_await eng::NextFrame{};
  hide();
  co_await eng::NextFrame{};
}

// Plays the way back. If the stored button is gone, back is null and only the current panel
// leaves. That panel is hidden here, not destroyed.
eng::Task MenuController::SelectReturnAnime(eng::Ref<MenuController> menu) {
  eng::Ref<eng::GameObject> back = menu ? menu->gameObject().parent() : nullptr;
  eng::Ref<eng::GameObject> current = gameObject().parent();
  const LeavingMark leaving(current.get());
  std::vector<eng::Ref<MenuStartMoveObjectController>> starts;
  if (back) {
    // Activated before the search, the reverse of SelectAnime: an inactive panel would yield no
    // movers, and nothing would bring it in.
    back->setActive(true);
    starts = collect<MenuStartMoveObjectController>(back.get());
    for (auto& s : starts)
      if (s) s->MoveMain();
  }
  std::vector<eng::Ref<MenuFinishMoveObjectController>> finishes = collect<MenuFinishMoveObjectController>(
      current.get());
  if (finishes.empty()) {
    if (current) current->setActive(false);
  } else {
    for (auto& f : finishes)
      if (f) f->MoveMain();
  }
  while (anyAnimating(starts)) co_await eng::NextFrame{};
  while (anyAnimating(finishes)) co_await eng::NextFrame{};
  if (current) current->setActive(false);
  co_await eng::NextFrame{};
}

// The flag is set before the task starts, so it is already true while the title is still moving
// out.
void MenuController::FinishTitle() {
  isTitleFinish = true;
  startTask(Finish());
}

// Moves the title panel out with its game start movers and hides it after the last one ends, or
// straight away when it has none.
eng::Task MenuController::Finish() {
  eng::Ref<eng::GameObject> panel = gameObject().parent();
  std::vector<eng::Ref<MenuGameStartMoveObjectController>> leaving = collect<MenuGameStartMoveObjectController>(
      panel.get());
  for (auto& l : leaving)
    if (l) l->MoveMain();
  if (!leaving.empty()) {
    while (anyAnimating(leaving)) co_await eng::NextFrame{};
    co_await eng::NextFrame{};
  }
  if (panel) panel->setActive(false);
  co_await eng::NextFrame{};
}

// Waits until no fade runs, asking about 60 times a second. The instance is fetched anew each
// round because it may go away during a wait; a missing one counts as finished.
eng::Task MenuController::FadeWait() {
  for (;;) {
    const Fade* f = Fade::InstanceOrNull();
    if (!f || !f->IsFade()) break;
    co_await eng::WaitSeconds{0.016};
  }
  co_await eng::NextFrame{};
}

// Starts the fade-in and the menu music for a map opened from the result, and marks that map so
// that leaving it loads scene 0.
eng::Task MenuController::MapMove() {
  eng::Engine& e = engine();
  if (Fade* f = Fade::InstanceOrNull()) f->FadeStart(Fade::FadeState::FADE_IN, false);
  if (SoundManager* s = SoundManager::Instance()) s->PlayBGM(SoundManager::BGM::MENU);
  if (MapController* map = mapUnder(e, "MenuObject")) map->mResultToMap = true;
  const eng::Platform* platform = e.service<eng::Platform>();
  // The picture needs both the renderer and the platform's data path; without either it is skipped
  // and the rest still runs.
  if (eng::Renderer* r = e.service<eng::Renderer>(); r && platform) r->captureToPng(platform->dataPath("MapSS.png"));
  // This wait is also what makes the function a coroutine, so it cannot simply be removed.
  co_await eng::NextFrame{};
}

}  // namespace game
