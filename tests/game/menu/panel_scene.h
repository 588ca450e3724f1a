#pragma once
// The field scene with what the progression panels need around them: the video client on a scripted service,
// the menu root, and the game's own panel templates, one of which a test opens as the navigation would.
#include <string>

#include "content/prefabs/menu_paths.h"
#include "content/scenes/scenes.h"
#include "engine/services/rewarded_video.h"
#include "game/life/ads.h"
#include "tests/game/stage/field_scene.h"

namespace game::test {

class PanelScene : public FieldScene {
 protected:
  void SetUp() override {
    e.setService<eng::RewardedVideo>(&video);
    content::registerProgressPrefabs(e);
    FieldScene::SetUp();
    menuRoot = e.createObject("MenuObject");
    ads = e.createObject("Ads")->addComponent<Ads>();
    ads->mDbgFlg = false;
    gs->_WarpStageList.assign(36, false);
    for (int s : {1, 3, 6, 9, 12, 15, 19, 21, 24}) gs->_WarpStageList[size_t(s - 1)] = true;
    gs->_PlanetRankUpScore = {10, 20, 30, 40, 50};
    gs->_UseCoin = 1;
    gs->_RecoveryIntervalTime = 0.5f;
    frames(1);
  }

  // A copy of the panel template under the menu root; its first frame runs with the next frame.
  eng::GameObject* open(const char* path) {
    eng::GameObject* t = e.resources().loadTemplate(path);
    EXPECT_NE(t, nullptr) << path;
    panel = e.instantiate(*t, menuRoot);
    return panel;
  }
  // A panel object by its path below the root, or below the body that holds the card and what is on it.
  eng::GameObject* find(const std::string& path) const {
    eng::GameObject* o = panel ? panel->find(path) : nullptr;
    if (!o && panel) o = panel->find("Body/" + path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  bool shown(const std::string& path) const {
    eng::GameObject* o = find(path);
    return o && o->activeInHierarchy();
  }

  eng::ScriptedRewardedVideo video{e};
  eng::GameObject* menuRoot = nullptr;
  eng::GameObject* panel = nullptr;
  Ads* ads = nullptr;
};

}  // namespace game::test
