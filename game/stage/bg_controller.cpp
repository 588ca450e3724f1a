#include "game/stage/bg_controller.h"

#include <set>
#include <string>

#include "engine/core/component_walk.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "game/anim/move_object.h"
#include "game/stage/map_bg_object.h"

namespace game {

void BGController::onSingletonCreate() {
  eng::Engine& e = engine();
  BeforeMenuObject = {};
  LendBeforeMenuStack(&BeforeMenuObject, *this);
  MapBGBackList.clear();
  MapBGMiddleList.clear();
  MapBGFrontList.clear();
  MapBGObjectList.clear();
  struct Layer {
    const char* tag;
    std::vector<eng::Ref<eng::SpriteRenderer>>* list;
  };
  for (const Layer& l : {Layer{"MapBGBack", &MapBGBackList}, Layer{"MapBGMiddle", &MapBGMiddleList},
                         Layer{"MapBGFront", &MapBGFrontList}}) {
    for (eng::GameObject* o : e.findAllWithTag(l.tag)) {
      if (auto* r = o->getComponent<eng::SpriteRenderer>()) l.list->push_back(r);
      if (auto* m = o->getComponent<MapBGObject>()) MapBGObjectList.push_back(m);
    }
  }
  mStarObjectPrefab = e.resources().loadTemplate("prefab/common/ClearStar");
  mRainbowObjectPrefab = e.resources().loadTemplate("prefab/common/Rainbow");
}

void BGController::onDestroy() {
  ReturnBeforeMenuStack(&BeforeMenuObject);
  MySingletonObjectBase<BGController>::onDestroy();
}

void BGController::IsStartBGMove(bool start) {
  mIsStartBGMove = start;
  for (auto& m : MapBGObjectList)
    if (MapBGObject* o = m.get()) o->isStartMove = start;
}

void BGController::ChangeBG(const std::string& folderId) {
  eng::GameObject* root = engine().findWithTag("MapBGRoot");
  eng::GameObject* next = root ? root->find(folderId) : nullptr;
  if (root && !next) {
    // The name comes from the stage table (BGTexName): bad outside data, said once per name and process.
    static std::set<std::string> warned;
    if (warned.insert(folderId).second)
      eng::log::warn("background set \"" + folderId + "\" (a stage area's BGTexName) is not in the scene; the " +
                     "background shown stays");
  }
  if (!OldBGObject) {
    // The first switch of the scene is a cut. Without the named set the opening background stays.
    if (!next) return;
    if (eng::GameObject* first = mStarge1Object.get(); first && first != next) first->setActive(false);
    next->setActive(true);
    OldBGObject = next;
    OldFolderName = folderId;
    return;
  }
  if (!next || OldFolderName.find(folderId) != std::string::npos) return;
  startTask(FadeObject(OldBGObject, 1, 0, 2));
  startTask(FadeObject(next, 0, 1, 2));
  OldBGObject = next;
  OldFolderName = folderId;
}

eng::Task BGController::FadeObject(eng::Ref<eng::GameObject> obj, float from, float to, float time) {
  eng::GameObject* o = obj.get();
  if (!o) co_return;
  o->setActive(true);
  // The set's renderers are visited in place each step: no lists, and a callback small enough to be held
  // without a heap block (it reads `obj` in this task's frame, which outlives the fade awaited below).
  auto apply = [&obj](float a) {
    eng::GameObject* g = obj.get();
    if (!g) return;
    eng::forEachInChildren<eng::SpriteRenderer>(*g, [a](eng::SpriteRenderer& r) { r.color.a = a; }, true);
    eng::forEachInChildren<eng::MeshRenderer>(*g, [a](eng::MeshRenderer& r) { r.material.color.a = a; }, true);
  };
  eng::Task fade = MoveObject::ValueTo(from, to, time, apply, MoveObject::EaseType::easeOutExpo);
  co_await fade;
  if (to <= 0)
    if (eng::GameObject* g = obj.get()) g->setActive(false);
  co_await eng::NextFrame{};
}

}  // namespace game
