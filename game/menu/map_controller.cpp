/*
 * Runs the stage map: draws a row of 18 stages in normal or hard mode, takes planet taps and plays
 * the opening of newly cleared stages. MapController::onStart compares the viewed with the cleared
 * progress in SaveData and either calls Init or starts FadeProduction, which leads to MapOpen.
 * Init and Reset pass the mode to the numbers, mode buttons and planets; the planets light up by
 * the viewed stage in SaveData, so that value must be stored before they redraw. MapModeLook is
 * not called by them: it polls the mode and animates a change.
 */
#include "game/menu/map_controller.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "engine/core/component_walk.h"
#include "engine/core/engine.h"
#include "engine/physics/picking.h"
#include "engine/render/sprite_renderer.h"
#include "game/anim/move_object.h"
#include "game/data/gamesetting.h"
#include "game/data/save_data.h"
#include "game/menu/enter_animations.h"
#include "game/menu/fade.h"
#include "game/menu/menu_controller.h"
#include "game/sound/sound_manager.h"

namespace game {
namespace {

void setActive(const eng::Ref<eng::GameObject>& r, bool on) {
  if (eng::GameObject* o = r.get()) o->setActive(on);
}

template <class T>
void fixAll(const eng::CloneMap& map, std::vector<eng::Ref<T>>& list) {
  for (auto& r : list) map.fix(r);
}

// Takes an index counted from 0, so callers holding a stage number pass it minus 1. Without
// settings no stage is a warp stage.
bool isWarpStage(int idx) {
  const Gamesetting* gs = Gamesetting::InstanceOrNull();
  return gs && gs->IsWarpStage(idx);
}

// The slot of a stage on its row: 1 .. 18 in either mode.
int slotOf(int stage_id) {
  // Stage 18 stays 18, stage 19 becomes 1 and stage 36 becomes 18.
  return stage_id > MapController::kRowStages ? stage_id - MapController::kRowStages : stage_id;
}

eng::SphereCollider* firstSphere(eng::GameObject& o) { return o.getComponentInChildren<eng::SphereCollider>(true); }

}  // namespace

std::string TwoDigitName(const std::string& prefix, int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return prefix + buf;
}

// ---- stage numbers -----------------------------------------------------------------------------------------

void MapStageNumber::Init(bool is_normal, int num) {
  mNumberList.clear();
  for (eng::GameObject* c : gameObject().children()) mNumberList.emplace_back(c);
  mParentController = nullptr;
  // Climbs to the nearest ancestor that has the controller, the source of the digit sprites; if
  // there is none, ChangeSprite leaves the sprites alone.
  for (eng::GameObject* p = gameObject().parent(); p && !mParentController; p = p->parent())
    mParentController = p->getComponent<MapStageNumberController>();
  Reset(is_normal, num);
}

void MapStageNumber::Reset(bool is_normal, int num) {
  // Everything is switched on first, because the same object may have shown a one-digit number
  // before. Entry 1 is the tens digit and goes off again for numbers up to 9.
  for (auto& d : mNumberList) setActive(d, true);
  if (num <= 9 && mNumberList.size() > 1) setActive(mNumberList[1], false);
  PositionSetting(is_normal);
  ChangeSprite(num);
}

void MapStageNumber::PositionSetting(bool is_normal) {
  const std::vector<eng::Vec3>& pos = is_normal ? mNormalPosList : mHardPosList;
  for (size_t i = 0; i < mNumberList.size() && i < pos.size(); ++i)
    if (eng::GameObject* o = mNumberList[i].get()) o->setLocalPosition(pos[i]);
}

void MapStageNumber::ChangeSprite(int num) {
  const MapStageNumberController* c = mParentController.get();
  if (!c) return;
  // The ones digit comes first, in the order of the child objects: 27 puts 7 on entry 0 and 2 on
  // entry 1.
  const int digit[2] = {num % 10, (num / 10) % 10};
  for (size_t i = 0; i < 2 && i < mNumberList.size(); ++i)
    if (eng::GameObject* o = mNumberList[i].get())
      if (auto* r = o->getComponentInChildren<eng::SpriteRenderer>(true)) r->sprite = c->GetSpriteData(digit[i]);
}

void MapStageNumber::update() {
  if (mIsDebug) Reset(mDebugIsNormal, mDebugNumber);
}

void MapStageNumber::remapRefs(const eng::CloneMap& map) {
  fixAll(map, mNumberList);
  map.fix(mParentController);
}

void MapStageNumberController::Init(bool is_normal) {
  for (size_t i = 0; i < mNumberList.size(); ++i)
    if (MapStageNumber* n = mNumberList[i].get()) {
      n->gameObject().setActive(true);
      // Entry 0 is stage 1 on the normal row and stage 19 on the hard row.
      n->Init(is_normal, int(i) + (is_normal ? 1 : MapController::kRowStages + 1));
    }
}

std::string MapStageNumberController::GetSpriteData(int idx) const {
  // An index outside the list gives an empty sprite name instead of reading past the end.
  if (idx < 0 || size_t(idx) >= mNumberSpriteList.size()) return {};
  return mNumberSpriteList[size_t(idx)];
}

void MapStageNumberController::remapRefs(const eng::CloneMap& map) { fixAll(map, mNumberList); }

// ---- mode buttons ------------------------------------------------------------------------------------------

void MapDifficultyButton::Init(bool is_normal) {
  // The lists are emptied first because Init can run again on the same object, as MapOpen does,
  // and MakeButtonList only appends.
  mNormalButtonList.clear();
  mHardButtonList.clear();
  setActive(mNormalButton, true);
  setActive(mHardButton, true);
  const SaveData* save = SaveData::InstanceOrNull();
  // The hard button stays hidden until the viewed progress has passed the normal row, that is from
  // stage 19 on.
  if (!save || save->MapViewStageId() <= MapController::kRowStages) setActive(mHardButton, false);
  MakeButtonList(mNormalButton.get(), mNormalButtonList, {"Normal_Button_ON", "Normal_Button_OFF"});
  MakeButtonList(mHardButton.get(), mHardButtonList, {"Hard_Button_ON", "Hard_Button_OFF"});
  ChangeButton(is_normal);
}

void MapDifficultyButton::MakeButtonList(eng::GameObject* parent, std::vector<eng::Ref<eng::GameObject>>& list,
                                         const std::vector<std::string>& names) {
  for (const std::string& n : names) list.emplace_back(parent ? parent->find(n) : nullptr);
}

// Entry 0 of each list is the ON look and entry 1 the OFF look, in the order of the names given in
// Init. The mode on show has its ON look, the other mode its OFF look.
void MapDifficultyButton::ChangeButton(bool is_normal) {
  if (mNormalButtonList.size() >= 2) {
    setActive(mNormalButtonList[0], is_normal);
    setActive(mNormalButtonList[1], !is_normal);
  }
  if (mHardButtonList.size() >= 2) {
    setActive(mHardButtonList[0], !is_normal);
    setActive(mHardButtonList[1], is_normal);
  }
}

void MapDifficultyButton::HardButtonActive() {
  const SaveData* save = SaveData::InstanceOrNull();
  if (save && save->MapViewStageId() > MapController::kRowStages) setActive(mHardButton, true);
}

void MapDifficultyButton::remapRefs(const eng::CloneMap& map) {
  map.fix(mNormalButton);
  map.fix(mHardButton);
  fixAll(map, mNormalButtonList);
  fixAll(map, mHardButtonList);
}

// ---- planet slots ------------------------------------------------------------------------------------------

void MapPlanetImage::Init(bool is_normal) {
  mOnImageList.clear();
  mOffImageList.clear();
  MakeImageList(mOnImage.get(), mOnImageList);
  MakeImageList(mOffImage.get(), mOffImageList);
  mStartText = gameObject().find("Planet_ON/Planet_01/Notice_01");
  ResetImageDraw(is_normal);
}

void MapPlanetImage::MakeImageList(eng::GameObject* parent, std::vector<eng::Ref<eng::GameObject>>& list) {
  if (!parent) return;
  for (eng::GameObject* c : parent->children()) list.emplace_back(c);
}

// Switches all looks off, then turns on one per slot: the lit planet up to the viewed stage, the
// unlit one beyond it. On the hard row with viewed stage 20, slots 1 and 2 (stages 19 and 20) are
// lit and the rest are not. Without save data stage 1 counts as viewed.
void MapPlanetImage::ResetImageDraw(bool is_normal) {
  const int offset = is_normal ? 0 : MapController::kRowStages;
  if (!is_normal) setActive(mStartText, false);
  for (auto& o : mOnImageList) setActive(o, false);
  for (auto& o : mOffImageList) setActive(o, false);
  const SaveData* save = SaveData::InstanceOrNull();
  const int view = save ? save->MapViewStageId() : 1;
  for (int i = 1; i <= MapController::kRowStages; ++i) {
    if (view < offset + i) {
      if (size_t(i - 1) < mOffImageList.size()) setActive(mOffImageList[size_t(i - 1)], true);
      continue;
    }
    if (size_t(i - 1) < mOnImageList.size()) setActive(mOnImageList[size_t(i - 1)], true);
    if (is_normal) {
      setActive(mStartText, true);
      if (eng::GameObject* t = mStartText.get()) PlayEnterAnimations(*t);
    } else {
      setActive(mStartText, false);
    }
    WarpSetting(offset + i);
  }
}

// Decides whether a lit planet can be warped to: a warp stage gets its mark and an enabled
// collider, another stage loses both. The mark and the look are found by slot, while the warp test
// needs the stage number.
void MapPlanetImage::WarpSetting(int stage_id) {
  const int slot = slotOf(stage_id);
  if (slot < 1 || size_t(slot - 1) >= mOnImageList.size()) return;
  eng::GameObject* look = mOnImageList[size_t(slot - 1)].get();
  if (!look) return;
  eng::GameObject* mark = look->find(TwoDigitName("Warp_ON_", slot));
  eng::SphereCollider* collider = firstSphere(*look);
  if (isWarpStage(stage_id - 1)) {
    if (mark) {
      // The mark goes on before the reset, since RestartEnterAnimations reaches active animations
      // only.
      if (!mark->activeSelf()) mark->setActive(true);
      if (auto* w = mark->getComponent<MapWarpController>()) w->AnimationReset();
    }
    if (collider) collider->setEnabled(true);
  } else {
    if (mark) mark->setActive(false);
    if (collider) collider->setEnabled(false);
  }
}

void MapPlanetImage::remapRefs(const eng::CloneMap& map) {
  map.fix(mOnImage);
  map.fix(mOffImage);
  fixAll(map, mOnImageList);
  fixAll(map, mOffImageList);
  map.fix(mStartText);
}

void MapWarpController::AnimationReset() {
  if (eng::GameObject* e = m_WarpEffect.get()) RestartEnterAnimations(*e);
  if (eng::GameObject* t = m_WarpText.get()) RestartEnterAnimations(*t);
}

void MapWarpController::remapRefs(const eng::CloneMap& map) {
  map.fix(m_WarpText);
  map.fix(m_WarpEffect);
}

// ---- planet taps -------------------------------------------------------------------------------------------

void MapPlanetButton::WarpStageSetting() {
  SaveData* save = SaveData::InstanceOrNull();
  if (!save) return;
  // The slot number is the two digits after "Planet_"; a name without them chooses nothing.
  const std::string& name = gameObject().name();
  int slot = 0;
  if (name.size() < 9) return;
  const char* first = name.data() + 7;
  const char* last = name.data() + 9;
  // Reads characters 7 and 8, so "Planet_07" gives 7. The test of end refuses a name such as
  // "Planet_7_", where the number stops after one digit.
  auto [end, ec] = std::from_chars(first, last, slot);
  if (ec != std::errc() || end != last || slot < 1 || slot > MapController::kRowStages) return;
  const Gamesetting* gs = Gamesetting::InstanceOrNull();
  save->WarpStageId(gs && gs->IsDebug() ? gs->DebugWarpStageId() : slot);
  // What is stored is the slot, 1 to 18 on either row, unless debug settings replace it; the mode
  // stored below tells the rows apart.
  save->StartStageId(save->WarpStageId());
  MapController* map = mController.get();
  // The slot is a stage of the row on show. A clear production shows the row it opens without storing that mode,
  // so the tap stores it: the run starts in the stage the player saw.
  if (map) save->IsMapNormalMode(map->IsNormalMode() ? 1 : 0);
  // Must follow the stores above, because IsMapChange compares the saved stage and mode with those
  // the map was opened with. Here the player chose the same ones again, so the tap leads to the
  // title menu.
  if (map && !map->IsMapChange()) {
    save->MapViewStageId(std::min(save->ClearStageId(), MapController::kStageCount));
    if (auto* m = gameObject().getComponent<MenuController>()) m->SetGoToNextMenu(map->TitleMenu());
  }
}

// A map already closing takes no choice: the touch input drops the same tap.
void MapPlanetButton::onPointerDown(const eng::PointerEvent&) {
  if (!MenuController::IsLeaving(gameObject())) WarpStageSetting();
}

void MapPlanetButton::remapRefs(const eng::CloneMap& map) { map.fix(mController); }

void MapModeLook::lateUpdate() {
  const MapController* map = mController.get();
  auto* r = gameObject().getComponent<eng::SpriteRenderer>();
  if (!map || !r) return;
  const int mode = map->IsNormalMode() ? 1 : 0;
  // A negative mShownMode means no mode has been drawn yet, so the first frame takes its sprite
  // without playing a switch.
  if (mShownMode >= 0 && mode != mShownMode) {
    // The outgoing sprite has to be handed over before r->sprite is replaced further down, or the
    // old look would fade out with the new picture.
    if (eng::GameObject* prev = mPreviousLook.get())
      if (auto* pr = prev->getComponent<eng::SpriteRenderer>()) pr->sprite = r->sprite;
    mSwitchElapsed = engine().time().unscaledDeltaTime;  // the switch's own frame already shows its start
  } else if (mSwitchElapsed >= 0) {
    mSwitchElapsed += engine().time().unscaledDeltaTime;
  }
  mShownMode = mode;
  r->sprite = mode ? mNormalSprite : mHardSprite;
  if (mSwitchElapsed < 0) return;
  const float k = SwitchProgress();
  ShowSwitch(k);
  // Ends the switch after ShowSwitch has drawn the final state, so the old look is off and the new
  // one is at full alpha. A negative time stands for no switch running.
  if (k >= 1) mSwitchElapsed = -1;
}

void MapModeLook::ShowSwitch(float k) {
  if (eng::GameObject* prev = mPreviousLook.get()) {
    prev->setActive(k < 1);
    if (auto* pr = prev->getComponent<eng::SpriteRenderer>()) pr->color.a = 1 - k;
  }
  const float scale = MoveObject::easeOutBack(kPopFrom, 1, k);
  // The alpha is complete at k = 0.7, ahead of the scale, which is still settling: at k = 0.35 its
  // ease is halfway through its time.
  const float alpha = MoveObject::easeOutQuad(0, 1, std::min(k / 0.7f, 1.f));
  for (const auto& ref : mPopList)
    if (eng::GameObject* o = ref.get()) {
      const eng::Vec3 s = o->localScale();
      o->setLocalScale({scale, scale, s.z});
      // Hidden looks too: one shown later must not keep a part alpha.
      eng::forEachInChildren<eng::SpriteRenderer>(
          *o, [alpha](eng::SpriteRenderer& sr) { sr.color.a = alpha; }, true);
    }
}

void MapModeLook::remapRefs(const eng::CloneMap& map) {
  map.fix(mController);
  map.fix(mPreviousLook);
  fixAll(map, mPopList);
}

// ---- the map -----------------------------------------------------------------------------------------------

void MapController::onStart() {
  SaveData* save = SaveData::InstanceOrNull();
  const bool normal = !save || save->IsMapNormalMode() != 0;
  // Progress the player has not seen yet starts the production: viewed 5 and cleared 8 will open
  // stages 6 to 8. With the two equal, or stage 36 already viewed, the map is simply drawn.
  if (save && save->MapViewStageId() <= kStageCount - 1 && save->MapViewStageId() < save->ClearStageId()) {
    mIsMapClearProduction = true;
    if (Fade* f = Fade::InstanceOrNull()) f->FadeStart(Fade::FadeState::FADE_IN, true);
    // The row is chosen by the viewed stage, not by the stored mode, since the opening goes on
    // from there; FadeProduction calls Init itself, hence the return.
    startTask(FadeProduction(save->MapViewStageId() < kRowStages + 1), "FadeProduction");
    return;
  }
  mIsMapClearProduction = false;
  Init(normal);
}

void MapController::Init(bool is_normal) {
  // mNowMode and mNowStageId record what the map was opened with. IsMapChange compares against
  // them, so Reset leaves them alone when the player changes rows.
  mNowMode = is_normal;
  SaveData* save = SaveData::InstanceOrNull();
  mNowStageId = save ? save->StartStageId() : 1;
  if (mNowStageId <= 1) {
    mNowStageId = 1;
    // Stored back so that a start stage below 1 does not look like a changed choice to
    // IsMapChange.
    if (save) save->StartStageId(1);
  }
  mIsNormalMode = is_normal;
  if (auto* n = mNumberController.get()) n->Init(is_normal);
  if (auto* d = mDifficultyButton.get()) d->Init(is_normal);
  if (auto* p = mPlanetImage.get()) p->Init(is_normal);
}

// Changes the row on an open map. Unlike Init it stores the mode and leaves the record of the
// opening stage and mode untouched.
void MapController::Reset(bool is_normal) {
  if (SaveData* save = SaveData::InstanceOrNull()) save->IsMapNormalMode(is_normal ? 1 : 0);
  mIsNormalMode = is_normal;
  if (auto* n = mNumberController.get()) n->Init(is_normal);
  if (auto* d = mDifficultyButton.get()) d->ChangeButton(is_normal);
  if (auto* p = mPlanetImage.get()) p->ResetImageDraw(is_normal);
  // Opening effects belong to the row they were played on and would otherwise stay in view over
  // the new one.
  if (eng::GameObject* fx = mEffectObject.get())
    for (int n = 1; n < kStageCount; ++n)
      if (eng::GameObject* o = fx->find(TwoDigitName("Mapopen_Effect_", n))) o->setActive(false);
}

void MapController::ClickUpdate(eng::GameObject* clicked) {
  const bool is_normal = clicked && clicked->name() == "Normal_Button_OFF";
  // Comes before Reset, which lights the planets up to this value; cleared stages not yet opened
  // thus appear at once.
  if (SaveData* save = SaveData::InstanceOrNull()) save->MapViewStageId(std::min(save->ClearStageId(), kStageCount));
  Reset(is_normal);
}

bool MapController::IsMapChange() const {
  const SaveData* save = SaveData::InstanceOrNull();
  if (!save) return false;
  return save->StartStageId() != mNowStageId || (save->IsMapNormalMode() != 0) != mNowMode;
}

void MapController::MapDraw() {
  const SaveData* save = SaveData::InstanceOrNull();
  eng::GameObject* fx = mEffectObject.get();
  if (!save || !fx) return;
  const int n = save->MapViewStageId();
  eng::GameObject* effect = fx->find(TwoDigitName("Mapopen_Effect_", n));
  if (!effect) return;  // stage 36 and beyond have none
  // The effect is built on first use and kept: a holder that already has children is just switched
  // on.
  if (effect->children().empty()) MakeOpenEffect(*effect, slotOf(n));
  effect->setActive(true);
  // Holders are named by stage but marks by slot: stage 20 uses "Mapopen_Effect_20" and
  // "Warp_Open_02". A warp stage keeps the collider and mark as the effect has them; for another
  // stage both are turned off.
  if (isWarpStage(n - 1)) return;
  if (eng::SphereCollider* c = firstSphere(*effect)) c->setEnabled(false);
  if (eng::GameObject* mark = effect->findDeep(TwoDigitName("Warp_Open_", slotOf(n)))) mark->setActive(false);
}

void MapController::MakeOpenEffect(eng::GameObject& effect, int slot) {
  if (slot < 1 || size_t(slot) > mOpenEffectPrefabList.size()) return;
  const eng::GameObject* tmpl = mOpenEffectPrefabList[size_t(slot - 1)].get();
  if (!tmpl) return;
  // Copied while its holder is still off, so its hooks run when the holder shows, as a part of the map's own would.
  eng::GameObject* copy = engine().instantiate(*tmpl, &effect);
  // Not a panel copy: the menu navigation takes the nearest "(Clone" above a tapped planet for the map itself.
  copy->setName(tmpl->name());
  // Without the map a tap on the copy would still store its stage, but neither the mode nor the
  // way to the next menu.
  for (MapPlanetButton* b : copy->getComponentsInChildren<MapPlanetButton>(true)) b->mController = this;
}

eng::Task MapController::FadeProduction(bool is_normal) {
  // Drawn before the wait, so the map is already in place while the overlay clears; the openings
  // start once the fade has finished.
  Init(is_normal);
  for (;;) {
    const Fade* f = Fade::InstanceOrNull();
    if (!f || f->m_FadeState == Fade::FadeState::NOT_FADE) break;
    co_await eng::NextFrame{};
  }
  if (SoundManager* s = SoundManager::Instance())
    if (!s->IsPlayBGM()) s->PlayBGM(SoundManager::BGM::TITLE);
  startTask(MapOpen(), "MapOpen");
  co_await eng::NextFrame{};
}

eng::Task MapController::MapOpen() {
  co_await eng::WaitSeconds{1.0};
  // Stages past the last one have nothing to open; a stored progress beyond it would only add empty steps.
  auto clear = [] {
    const SaveData* s = SaveData::InstanceOrNull();
    return s ? std::min(s->ClearStageId(), kStageCount) : 0;
  };
  // Without save data the cleared progress reads 0 and the viewed one the last stage, so the loop
  // below ends on its first pass.
  auto view = [] {
    const SaveData* s = SaveData::InstanceOrNull();
    return s ? s->MapViewStageId() : kStageCount;
  };
  auto step = [] {
    if (SaveData* s = SaveData::InstanceOrNull()) s->MapViewStageId(s->MapViewStageId() + 1);
  };
  // The first stretch stops at the end of the normal row, because the row has to be changed before
  // stage 19 can be shown.
  int limit = std::min(clear(), kRowStages);
  for (;;) {
    if (view() >= clear()) {
      co_await eng::WaitSeconds{2.0};
      if (auto* d = mDifficultyButton.get()) d->HardButtonActive();
      co_await eng::NextFrame{};
      co_return;
    }
    // Reached only with stages left to open, so the map moves on to the hard row before the next
    // step draws stage 19. That step takes the view past 18, so the change happens once.
    if (view() == kRowStages) {
      co_await eng::WaitSeconds{1.0};
      Reset(false);
      co_await eng::WaitSeconds{0.5};
    }
    const Gamesetting* gs = Gamesetting::InstanceOrNull();
    const float stepTime = gs ? gs->WarpProductionTime() : 0.f;
    if (stepTime != 0.f) {
      step();
      MapDraw();
      co_await eng::WaitSeconds{stepTime};
      continue;
    }
    // With no step time a whole stretch opens at once. From viewed 16 to cleared 20, the first
    // pass opens 17 and 18, raises the limit to 20 and waits 3 s; the second changes to the hard
    // row and opens 19 and 20; the third finds nothing left and ends the task.
    while (view() < limit) {
      step();
      MapDraw();
    }
    if (limit == kRowStages) {
      limit = clear();
      co_await eng::WaitSeconds{3.0};
    } else if (auto* d = mDifficultyButton.get()) {
      d->Init(false);
    }
  }
}

void MapController::remapRefs(const eng::CloneMap& map) {
  map.fix(mNumberController);
  map.fix(mDifficultyButton);
  map.fix(mPlanetImage);
  map.fix(mEffectObject);
  map.fix(mTitleMenu);
}

}  // namespace game
