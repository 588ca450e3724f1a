#pragma once
// The background: the layered night sky drifting downward (faster while the camera climbs), the background set
// of the current area with a two-second cross-fade between sets, the clear-star and rainbow marker templates
// every planet copies, and the menus' previous-menu stack.
#include <stack>
#include <string>
#include <vector>

#include "engine/core/task.h"
#include "game/core/menu_stack.h"
#include "game/core/object_base.h"

namespace eng {
class SpriteRenderer;
}

namespace game {

class MapBGObject;
class MenuController;

class BGController : public MySingletonObjectBase<BGController> {
 public:
  ENG_CLONEABLE(BGController)
  std::vector<eng::Ref<eng::SpriteRenderer>> MapBGBackList;
  std::vector<eng::Ref<eng::SpriteRenderer>> MapBGMiddleList;
  std::vector<eng::Ref<eng::SpriteRenderer>> MapBGFrontList;
  std::vector<eng::Ref<MapBGObject>> MapBGObjectList;
  eng::Ref<eng::GameObject> mStarge1Object;  // the set shown at scene start; hidden by the first ChangeBG
  std::string OldFolderName;
  eng::Ref<eng::GameObject> OldBGObject;
  bool mIsStartBGMove = false;
  eng::Ref<eng::GameObject> mStarObjectPrefab;     // "prefab/common/ClearStar"
  eng::Ref<eng::GameObject> mRainbowObjectPrefab;  // "prefab/common/Rainbow"
  MenuStack BeforeMenuObject;                      // lent to the menu navigation (game/core/menu_stack.h)

  // Switches to the background set named folderId (a child of the "MapBGRoot" object).
  void ChangeBG(const std::string& folderId);
  // The camera reports each frame whether it rose; the layers scroll faster while it does.
  void IsStartBGMove(bool start);
  // Fades every sprite and mesh renderer of obj from one alpha to another; hides obj when it fades out.
  eng::Task FadeObject(eng::Ref<eng::GameObject> obj, float from, float to, float time);

  void onSingletonCreate() override;
  void onDestroy() override;
};

}  // namespace game
