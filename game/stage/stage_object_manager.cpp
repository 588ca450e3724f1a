#include "game/stage/stage_object_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <utility>

#include "engine/core/engine.h"
#include "engine/physics/collider2d.h"
#include "game/core/common.h"
#include "game/data/gamesetting.h"
#include "game/data/save_data.h"
#include "game/life/life.h"
#include "game/menu/tutorial_manager.h"
#include "game/score/clear_bonus_manager.h"
#include "game/score/combo_number_manager.h"
#include "game/score/counters.h"
#include "game/stage/bg_controller.h"
#include "game/stage/meteor_object.h"
#include "game/swing/player_anchor.h"
#include "game/swing/test_user_character.h"

namespace game {

namespace {

constexpr std::int64_t kContinueCounterMax = 9999999999LL;

bool contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

float distXY(float ax, float ay, float bx, float by) { return Common::Magnitude(eng::Vec2{ax - bx, ay - by}); }

// Circle radius, else half the box height; `fallback` when the object has neither.
float colliderSize(const eng::GameObject& o, float fallback) {
  if (auto* c = o.getComponent<eng::CircleCollider2D>()) return c->radius;
  if (auto* b = o.getComponent<eng::BoxCollider2D>()) return b->size.y * 0.5f;
  return fallback;
}

// The tutorial manager's object height lifts the whole field; none without a tutorial manager.
float tutorialOffsetY() {
  const TutorialManager* t = TutorialManager::InstanceOrNull();
  return t ? t->gameObject().position().y : 0.f;
}

// The first object named with "bg_": the object itself, then its descendants in hierarchy order.
const eng::GameObject* firstBgMarker(const eng::GameObject& o) {
  if (contains(o.name(), "bg_")) return &o;
  for (const eng::GameObject* ch : o.children())
    if (const eng::GameObject* f = firstBgMarker(*ch)) return f;
  return nullptr;
}

}  // namespace

int StageObjectManager::WeightFromName(const std::string& name) {
  // One pass up to the first "-": anything but a digit before it (or no "-" at all) means weight 1.
  int w = 0;
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (c == '-') return i == 0 ? 1 : w;
    if (c < '0' || c > '9' || w > 100000) return 1;
    w = w * 10 + (c - '0');
  }
  return 1;
}

int StageObjectManager::GetStageIdFromName(const std::string& name) const {
  for (int i = 0; i < STAGE_NUM; ++i)
    if (name == mTitleStageName[size_t(i)] || name == mTitleStageName[size_t(i)] + "HD") return i;
  return -1;
}

bool StageObjectManager::CheckDictLoadObject(const std::string& name) const { return mdictLoadObjs.count(name) > 0; }

const std::vector<StageObjectManager::PlaObject>* StageObjectManager::Templates(const StargeParameter& p) const {
  auto it = mdictLoadObjs.find(p.BGName);
  if (it == mdictLoadObjs.end() || it->second.empty()) return nullptr;
  return &it->second;
}

void StageObjectManager::onCreate() {
  mStageListNum = 0;
  mStageObjectCount = 0;
  mMeteorTime = 0;
  mMeteorStart = false;
  IsInitSeeting = false;
  mFirstStageObject = nullptr;
  mStageTitle = nullptr;
  mUserCharacter = nullptr;
  mTitleStageName = {"1a", "2a",  "3a",  "4a",  "m1a", "5a",  "6a",  "7a",  "8a",
                     "9a", "c1a", "10a", "11a", "12a", "13a", "14a", "m2a", "15a"};
}

void StageObjectManager::onStart() {
  ObjectBaseCore::onStart();
  eng::Engine& e = engine();
  eng::Resources& res = e.resources();
  mIsFirstStage = true;
  mMeteorObjectPrefab = res.loadTemplate("prefab/common/MeteorObject");
  maproot = e.findWithTag("MapRoot");
  mPlayerObject = e.find("PlayerChara");
  mUiCamera = e.find("UICamera");
  // The field and the UI camera take every spawned copy as a child: room for a busy field now, not while it fills.
  if (eng::GameObject* r = maproot.get()) r->reserveChildren(256);
  if (eng::GameObject* u = mUiCamera.get()) u->reserveChildren(u->childCount() + 8);
  mLoopCount = 0;
  mDrawStageId = 1;
  mClearStageCount = 0;
  mContinueClearStageCount = 0;
  LoadTables();
  CoinPrefab = res.loadTemplate("prefab/common/Coin");
  if (!mStargeParamList.empty()) startTask(StargeManager(), "StargeManager");
}

// ---- the template tables -------------------------------------------------------------------------------------
//
// Every game-scene build starts a new manager over the same stage list and the same templates. What a manager
// looked up (the folders' template lists, the stage titles) is kept when it goes, and taken over by the next one
// when nothing it came from has changed: the same resource generation (no template registered since), the same
// folder, the same folder names in the stage list, and the tables as the start left them. Neither the build's
// frame nor the old scene's teardown then makes and frees the lists again. Loading ahead of the first frame makes
// them once (PrepareTables), for the first build.

namespace {

using LoadObjs = std::map<std::string, std::vector<StageObjectManager::PlaObject>>;
using Titles = std::array<eng::Ref<eng::GameObject>, StageObjectManager::STAGE_NUM>;

struct SpareTables {
  unsigned long long generation = 0;  // of the Resources they were looked up in; 0 for none
  std::string folder;                 // "prefab/Stage/<folder>/"
  std::uint64_t fingerprint = 0;
  LoadObjs table;
  Titles titles;
  std::vector<const void*> seen;  // scratch of spareFits, keeps its room
};

// Never destroyed: it holds weak references into engines that may be gone when the process ends.
SpareTables& spareTables() {
  static SpareTables* spare = new SpareTables;
  return *spare;
}

std::string folderPath(const std::string& folderName) { return "prefab/Stage/" + folderName + "/"; }

void loadTitles(eng::Resources& res, Titles& titles) {
  std::string path = "prefab/StageTitle/StageTitle";
  const size_t titleStem = path.size();
  for (size_t i = 0; i < titles.size(); ++i) {
    path.resize(titleStem);
    if (i <= 8) path += '0';
    path += std::to_string(i + 1);
    titles[i] = res.hasTemplate(path) ? res.loadTemplate(path) : nullptr;
  }
}

// The table of the areas' folders under `path` ("prefab/Stage/<folder>/", a buffer it reuses). False when a
// folder holds no templates.
bool loadObjs(eng::Resources& res, const std::vector<StageObjectManager::StargeParameter>& params, std::string& path,
              LoadObjs& table, bool warn) {
  table.clear();
  bool full = true;
  const size_t folderStem = path.size();
  const std::string* previous = nullptr;
  for (const StageObjectManager::StargeParameter& p : params) {
    // The areas of a stage come in a row with one folder: a name like the one before it is in the table.
    if (previous && *previous == p.BGName) continue;
    previous = &p.BGName;
    // CheckDictLoadObject and the new entry in one look-up: a name already in the table is skipped.
    auto [entry, fresh] = table.try_emplace(p.BGName);
    if (!fresh) continue;
    path.resize(folderStem);
    path += p.BGName;
    const std::vector<eng::GameObject*>& templates = res.loadAllTemplates(path);
    std::vector<StageObjectManager::PlaObject>& list = entry->second;
    list.reserve(templates.size());
    for (eng::GameObject* t : templates) list.push_back({t, StageObjectManager::WeightFromName(t->name())});
    // An empty folder is kept out of the table: its areas place nothing and end at once. The stage table named
    // it, so it is bad outside data: said whatever the log switch, once per folder and process.
    if (list.empty()) {
      full = false;
      static std::set<std::string> warned;
      if (warn && warned.insert(path).second)
        eng::log::warn("stage areas with BGName \"" + p.BGName + "\": " + path +
                       " holds no templates; those areas place nothing");
    }
  }
  return full;
}

std::uint64_t fingerprint(const std::string& folderName, const LoadObjs& table, const Titles& titles) {
  std::uint64_t h = 1469598103934665603ULL;
  const auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ULL; };
  mix(std::hash<std::string>{}(folderName));
  for (const auto& [name, list] : table) {
    mix(std::hash<std::string>{}(name));
    mix(list.size());
    for (const StageObjectManager::PlaObject& t : list) {
      mix(reinterpret_cast<std::uintptr_t>(t.obj.raw()));
      mix(std::uint64_t(std::int64_t(t.weight)));
    }
  }
  for (const auto& t : titles) mix(reinterpret_cast<std::uintptr_t>(t.raw()));
  return h;
}

// The spare tables, when they are what `params` under `path` would make in `res` now.
bool spareFits(SpareTables& spare, const eng::Resources& res,
               const std::vector<StageObjectManager::StargeParameter>& params, const std::string& path) {
  if (spare.generation == 0 || spare.generation != res.generation() || spare.folder != path) return false;
  // The same folder names as this list's, none more.
  if (spare.seen.capacity() == 0) spare.seen.reserve(64);
  spare.seen.clear();
  const std::string* previous = nullptr;
  for (const StageObjectManager::StargeParameter& p : params) {
    if (previous && *previous == p.BGName) continue;
    previous = &p.BGName;
    auto it = spare.table.find(p.BGName);
    if (it == spare.table.end()) return false;
    if (std::find(spare.seen.begin(), spare.seen.end(), &*it) == spare.seen.end()) spare.seen.push_back(&*it);
  }
  // (The templates themselves live as long as the resources that hold them, whose generation this is.)
  return spare.seen.size() == spare.table.size();
}

}  // namespace

void StageObjectManager::PrepareTables(eng::Engine& e, const std::vector<StargeParameter>& params) {
  eng::Resources& res = e.resources();
  SpareTables& spare = spareTables();
  const std::string folderName = kDefaultFolderName;
  std::string path = folderPath(folderName);
  spare.generation = 0;
  loadTitles(res, spare.titles);
  // A folder without templates is left to the scene's own start, which says so.
  if (!loadObjs(res, params, path, spare.table, false)) {
    spare.table.clear();
    return;
  }
  spare.folder = folderPath(folderName);
  spare.fingerprint = fingerprint(folderName, spare.table, spare.titles);
  spare.generation = res.generation();
}

void StageObjectManager::LoadTables() {
  eng::Resources& res = engine().resources();
  std::string path = folderPath(mStargeFolderName);
  SpareTables& spare = spareTables();
  if (spareFits(spare, res, mStargeParamList, path)) {
    mdictLoadObjs.swap(spare.table);
    mStageTitlePrefabList.swap(spare.titles);
    mTablesFingerprint = spare.fingerprint;
    spare.generation = 0;
    spare.table.clear();
  } else {
    loadTitles(res, mStageTitlePrefabList);
    loadObjs(res, mStargeParamList, path, mdictLoadObjs, true);
    mTablesFingerprint = fingerprint(mStargeFolderName, mdictLoadObjs, mStageTitlePrefabList);
  }
  mTablesGeneration = res.generation();
}

void StageObjectManager::onDestroy() {
  MyObjectBase<StageObjectManager>::onDestroy();
  // Kept only as the start left them (a test or a tool may have changed them since).
  if (mTablesGeneration == 0) return;
  const std::uint64_t print = fingerprint(mStargeFolderName, mdictLoadObjs, mStageTitlePrefabList);
  if (print != mTablesFingerprint) return;
  SpareTables& spare = spareTables();
  spare.generation = mTablesGeneration;
  spare.folder = folderPath(mStargeFolderName);
  spare.fingerprint = print;
  spare.table.swap(mdictLoadObjs);
  spare.titles.swap(mStageTitlePrefabList);
  mdictLoadObjs.clear();
  mTablesGeneration = 0;
}

void StageObjectManager::StartSetAnchor(GameEventArgs*) { mMeteorStart = true; }

void StageObjectManager::GameOver(GameEventArgs*) {
  mMeteorStart = false;
  if (UserCharacter* u = UserCharacter::InstanceOrNull())
    mUserCharacter = u->gameObject().getComponent<TestUserCharacter>();
  if (eng::GameObject* t = mStageTitle.get()) engine().destroy(t);
  mStageTitle = nullptr;
}

// ---- the stage sequence -----------------------------------------------------------------------------------

void StageObjectManager::StartStageSequence() {
  mStageListNum = 0;
  mIsFirstStageRun = true;
  mStageIndex = 0;
  for (int i = 0; i < STAGE_NUM; ++i) {
    mNomalStageList[size_t(i)] = 4 * i + 1;
    mHardStageList[size_t(i)] = 73 + 4 * i;
    mShuffleStageList[size_t(i)] = 0;
  }
  mContinueShuffleIndex = -1;
  mIsContinueShuffle = false;

  SaveData* save = SaveData::InstanceOrNull();
  if (!save) return;
  const eng::StoreBatch progress = save->Transaction();  // the run's start lands whole
  save->StartStageId(save->WarpStageId());
  save->StarPiece(0);
  int start = save->WarpStageId() - 1;
  if (save->ContinueStep() == 2) {
    RefrectionContinueData();
    // Back into the stage the run was in (a value from outside the game is kept to the loop's stages).
    mDrawStageId = mContinueStageId = std::clamp(save->ContinueStageId(), 1, int(STAGE_NUM));
    mStageIndex = start = mDrawStageId - 1;
    if (save->ContinueLoopCount() >= 2) {
      mContinueShuffleIndex = mStageIndex;
      mIsContinueShuffle = true;
    }
    if (save->ContinueLoopCount() >= 1) start += STAGE_NUM;
    if (start >= 1) {
      mClearStageCount = start + 1;
      mStageListNum = 4 * start + 1;
      mIsFirstStageRun = false;
    }
    mContinueClearStageCount = save->ContinueClearStageCount();
    SaveContinueData();
  } else {
    const int offset = save->IsMapNormalMode() != 0 ? 0 : STAGE_NUM;
    if (start <= 0) start = 0;
    start += offset;
    mClearStageCount = start + 1;
    if (start == 0) {
      mStageIndex = 0;
    } else {
      mStageListNum = 4 * start + 1;
      mIsFirstStageRun = false;
      mStageIndex = start;
      if (start >= STAGE_NUM) {
        mLoopCount = start / STAGE_NUM;
        mStageIndex = start % STAGE_NUM;
      }
    }
    // A warp start plays its own stage from the first area on, not stage 1 until the next stage comes.
    mDrawStageId = mContinueStageId = start % STAGE_NUM + 1;
    ClearContinueData();
    mContinueClearStageCount = 0;
    save->ClearStageCount(start + 1);
  }
  save->WarpStageId(1);
  mAreaCount = 0;
}

void StageObjectManager::NextArea() {
  mStageListNum += 1;
  const Gamesetting* gs = Gamesetting::InstanceOrNull();
  if (TutorialManager* t = TutorialManager::InstanceOrNull())
    if (gs && float(mStageListNum) >= gs->TutorialEndStageID() && t->IsTutorialMode) t->FinishTutorial();
  mAreaCount += 1;
  const int perStage = mIsFirstStageRun ? 5 : AREA_NUM;
  if (mAreaCount % perStage != 0) return;
  mIsFirstStageRun = false;
  const int old = mStageIndex;
  mStageIndex = old + 1;
  mAreaCount = 0;
  if (old >= STAGE_NUM - 1 || mIsContinueShuffle) {
    if (mIsContinueShuffle) {
      mIsContinueShuffle = false;
      mStageIndex = 1;
    } else {
      mLoopCount += 1;
      mStageIndex = 0;
    }
    if (mLoopCount >= 2) ShuffleStageList();
  }
  const std::array<int, STAGE_NUM>& list = mLoopCount == 0 ? mNomalStageList
                                                           : (mLoopCount == 1 ? mHardStageList : mShuffleStageList);
  mStageListNum = list[size_t(mStageIndex)];
  if (mStageListNum >= 0 && mStageListNum < int(mStargeParamList.size()))
    mDrawStageId = GetStageIdFromName(mStargeParamList[size_t(mStageListNum)].BGName) + 1;
}

void StageObjectManager::ShuffleStageList() {
  eng::Random& rnd = engine().random();
  int last = mHardStageList[STAGE_NUM - 1];
  const bool resume = mContinueShuffleIndex >= 0 && mContinueShuffleIndex < STAGE_NUM;
  const int resumeStage = resume ? mHardStageList[size_t(mContinueShuffleIndex)] : -1;
  if (mLoopCount >= 3) last = mShuffleStageList[0];
  std::array<int, STAGE_NUM> tmp{};
  for (int i = 0; i < STAGE_NUM; ++i) tmp[size_t(i)] = i;
  for (int n = 0; n < 30; ++n) {
    const int a = rnd.range(0, STAGE_NUM);
    const int b = rnd.range(0, STAGE_NUM);
    std::swap(tmp[size_t(a)], tmp[size_t(b)]);
  }
  for (int i = 0; i < STAGE_NUM; ++i) mShuffleStageList[size_t(i)] = mHardStageList[size_t(tmp[size_t(i)])];
  if (mShuffleStageList[0] == last) std::swap(mShuffleStageList[0], mShuffleStageList[STAGE_NUM - 1]);
  if (resume)
    for (int i = 0; i < STAGE_NUM; ++i)
      if (mShuffleStageList[size_t(i)] == resumeStage) std::swap(mShuffleStageList[0], mShuffleStageList[size_t(i)]);
}

eng::Task StageObjectManager::StargeManager() {
  StartStageSequence();
  while (mStageListNum >= 0 && mStageListNum < int(mStargeParamList.size())) {
    eng::Task area = StargeObjectSetting(mStargeParamList[size_t(mStageListNum)]);
    co_await area;
    NextArea();
  }
  // Only a list shorter than the sequence gets here; the loader refuses such lists.
  eng::log::error("stage list has no entry " + std::to_string(mStageListNum));
}

// ---- one area ----------------------------------------------------------------------------------------------

eng::Task StageObjectManager::StargeObjectSetting(StargeParameter param) {
  eng::Engine& e = engine();
  mStageObjectCount = 0;
  mStartObject = nullptr;
  // An area without templates places nothing; counting it as placed keeps the sequence going.
  const bool placeable = Templates(param) != nullptr;
  while (true) {
    if (mStageObjectCount >= param.ObjectCount) co_return;
    const Gamesetting* gs = Gamesetting::InstanceOrNull();
    eng::GameObject* root = maproot.get();
    if (mMeteorStart) {
      if (root && gs) {
        eng::Vec3 p = root->position();
        p.y -= gs->MapRootMoveSpeed() * e.time().deltaTime;
        root->setPosition(p);
      }
    } else if (TestUserCharacter* u = mUserCharacter.get(); u && u->IsReStart) {
      mMeteorStart = true;
    }

    if (!placeable) {
      mStageObjectCount = param.ObjectCount;
    } else if (!IsInitSeeting) {
      IsInitSeeting = true;
      eng::GameObject* marker = CreateInitSettingObject(param);
      mStartObject = marker;
      LastObjectDataSet(marker);
    } else {
      const PlayerAnchor* anchor = PlayerAnchor::InstanceOrNull();
      const float anchorY = anchor ? anchor->Position().y : 0.f;
      // lastObjPos is in the map root's space, the anchor in the world's: the scroll carries the root down, and
      // without it in the comparison the look-ahead would shrink until nothing appears ahead of her.
      const float rootY = root ? root->position().y : 0.f;
      if (anchorY + 30 >= lastObjPos.y + rootY + tutorialOffsetY()) {
        eng::GameObject* obj = CreateSettingObject(param);
        if (mStageObjectCount == 0) {
          mFirstStageObject = obj;
          startTask(ChangeBg(param.BGTexName), "ChangeBg");
          const int title = param.BGName == "tutorial" ? 0 : GetStageIdFromName(param.BGName);
          if (title != -1 && (mStageListNum - 1) % 4 == 0) {
            if (!mIsFirstStage) {
              mClearStageCount += 1;
              mContinueClearStageCount += 1;
              startTask(DrawStageName(title), "DrawStageName");
            }
            mIsFirstStage = false;
          }
        }
        if (param.Coin >= 1 && param.Coin >= e.random().range(1, 101))
          CreateSettingCoin(obj, lastObjPos, LastObjlocalScale, param);
        LastObjectDataSet(obj);
        mStageObjectCount += 1;
        if (eng::GameObject* m = mStartObject.get()) e.destroy(m);
        mStartObject = nullptr;
      }
    }

    if (gs && gs->IsMeteorFall() && mMeteorStart && param.MeteorTimeMin > 0) {
      mMeteorTime -= e.time().deltaTime;
      if (mMeteorTime <= 0) {
        mMeteorTime = e.random().range(param.MeteorTimeMin, param.MeteorTimeMax);
        if (eng::GameObject* tmpl = mMeteorObjectPrefab.get()) {
          eng::GameObject* m = e.instantiate(*tmpl, maproot.get());
          if (auto* meteor = m->getComponentInChildren<MeteorObject>(true)) meteor->Initialize(param, 0);
        }
      }
    }
    co_await eng::NextFrame{};
  }
}

eng::GameObject* StageObjectManager::SelectCreateObject(const StargeParameter& param) {
  const std::vector<PlaObject>* list = Templates(param);
  if (!list) return nullptr;
  eng::Random& rnd = engine().random();
  eng::GameObject* fallback = (*list)[size_t(rnd.range(0, int(list->size())))].obj.get();
  int total = 0;
  for (const PlaObject& p : *list) total += p.weight;
  int a = total <= 1 ? 1 : rnd.range(1, total);
  for (const PlaObject& p : *list) {
    if (p.weight >= a) return p.obj.get();
    a -= p.weight;
  }
  return fallback;
}

eng::GameObject* StageObjectManager::CreateInitSettingObject(const StargeParameter& param) {
  const std::vector<PlaObject>* list = Templates(param);
  eng::GameObject* tmpl = list ? list->front().obj.get() : nullptr;
  if (!tmpl) return nullptr;
  eng::GameObject* o = engine().instantiate(*tmpl, maproot.get());
  // The tutorial manager says where the first layout starts (higher when the guided run's planets come first).
  const TutorialManager* t = TutorialManager::InstanceOrNull();
  o->setPosition({0, (t ? t->mHigh : 0.f) + mStartMarkerPosY, 0});
  return o;
}

eng::GameObject* StageObjectManager::CreateSettingObject(const StargeParameter& param) {
  eng::GameObject* tmpl = SelectCreateObject(param);
  if (!tmpl) return nullptr;
  eng::Engine& e = engine();
  eng::Random& rnd = e.random();
  const Gamesetting* gs = Gamesetting::InstanceOrNull();
  const float fieldXMax = gs ? gs->MapObjectPosXMax() : 5.5f;
  eng::GameObject* obj = e.instantiate(*tmpl, maproot.get());
  const float r = colliderSize(*obj, 1.f);
  const float prev = LastObjColliderSize * LastObjlocalScale.x;
  const bool gimmick = contains(obj->name(), "Gi_");
  const bool afterGimmick = contains(LastObjName, "Gi_");
  for (int n = 0; n < 100; ++n) {
    float s = 1;
    if (!gimmick) {
      s = rnd.range(param.ObjectScaleMin, param.ObjectScaleMax);
      obj->setLocalScale({s, s, s});
    }
    const float R = r * s;
    const float gap = prev + R + param.ObjectDistMin;
    float d = rnd.range(gap, gap + param.ObjectDistMax);
    if (gimmick) {
      obj->setLocalPosition({0, lastObjPos.y + d, 0});
      break;
    }
    const float xMax = param.ObjectPosXMax > 0 ? param.ObjectPosXMax : fieldXMax;
    const float x = rnd.range(-xMax, xMax);
    if (!afterGimmick) d = rnd.range(R, gap + param.ObjectDistMax);
    obj->setLocalPosition({x, lastObjPos.y + d, 0});
    if (std::fabs(x) > fieldXMax) {
      if (n == 99) {
        obj->setLocalPosition({0, lastObjPos.y + d, 0});
        break;
      }
      continue;
    }
    if (distXY(x, lastObjPos.y + d, lastObjPos.x, lastObjPos.y) > gap) break;
  }
  return obj;
}

void StageObjectManager::CreateSettingCoin(eng::GameObject* obj, eng::Vec3 lastPos, eng::Vec3 lastScl,
                                           const StargeParameter&) {
  eng::GameObject* tmpl = CoinPrefab.get();
  if (!obj || !tmpl) return;
  eng::Engine& e = engine();
  eng::Random& rnd = e.random();
  const Gamesetting* gs = Gamesetting::InstanceOrNull();
  const float distMin = gs ? gs->MapObjectDistMin() : 3.f;
  const float distMax = gs ? gs->MapObjectDistMax() : 8.f;
  const float xMax = gs ? gs->MapObjectPosXMax() : 5.5f;
  const float size = gs ? gs->MapObjectSize() : 1.f;
  eng::GameObject* coin = e.instantiate(*tmpl, maproot.get());
  // Worked out in the map root's space, where lastPos was recorded: once the root has scrolled, world and
  // local heights differ and the distance to the previous object would be measured from the wrong place.
  for (int n = 0; n < 100; ++n) {
    const float w = obj->localScale().x;
    const eng::Vec3 p = obj->localPosition();
    const float angle = rnd.range(0.f, 2 * Common::PI);
    const float lo = w + distMin;
    const float dist = rnd.range(lo, lo + distMax);
    const eng::Vec3 c{p.x + dist * std::cos(angle), p.y + dist * std::sin(angle), 0};
    coin->setLocalPosition(c);
    if (std::fabs(c.x) < xMax && distXY(lastPos.x, lastPos.y, c.x, c.y) > w + lastScl.x * size + distMin) break;
  }
}

void StageObjectManager::LastObjectDataSet(eng::GameObject* obj) {
  if (!obj) return;
  LastObjColliderSize = colliderSize(*obj, LastObjColliderSize);
  LastObjlocalScale = obj->localScale();
  lastObjPos = obj->localPosition();
  LastObjName = obj->name();
}

// ---- background and title ----------------------------------------------------------------------------------

eng::Task StageObjectManager::ChangeBg(std::string stage_name) {
  while (true) {
    eng::GameObject* first = mFirstStageObject.get();
    if (!first || !first->activeInHierarchy()) co_return;
    eng::GameObject* player = mPlayerObject.get();
    if (player && std::fabs(player->position().y - first->position().y) < mBgChangeRange) {
      if (BGController* bg = BGController::Instance()) bg->ChangeBG(stage_name);
      co_return;
    }
    co_await eng::NextFrame{};
  }
}

eng::Task StageObjectManager::DrawStageName(int title_stage_id) {
  eng::Engine& e = engine();
  while (true) {
    eng::GameObject* first = mFirstStageObject.get();
    bool due = false;
    if (first && first->activeInHierarchy()) {
      const eng::GameObject* mark = firstBgMarker(*first);
      const float posy = (mark ? mark : first)->position().y;
      const eng::GameObject* player = mPlayerObject.get();
      const float py = player ? player->position().y : 0.f;
      due = std::fabs(py - posy) < mStageTitleRange || posy < py;
    } else if (first) {
      due = true;
    }
    if (due) break;
    co_await eng::NextFrame{};
  }
  if (eng::GameObject* shown = mStageTitle.get()) e.destroy(shown);
  mStageTitle = nullptr;
  if (title_stage_id >= 0 && title_stage_id < STAGE_NUM)
    if (eng::GameObject* tmpl = mStageTitlePrefabList[size_t(title_stage_id)].get()) {
      eng::GameObject* t = e.instantiate(*tmpl, eng::Vec3{0, 5.5f, 0}, mUiCamera.get());
      t->setLocalPosition({0, 5.5f, 0});
      t->setActive(true);
      mStageTitle = t;
      if (mStageTitleShowTime > 0) e.destroy(t, mStageTitleShowTime);
    }
  if (SaveData* save = SaveData::InstanceOrNull()) {
    const eng::StoreBatch progress = save->Transaction();  // the stage reached and the run saved with it
    if (title_stage_id >= 0 && title_stage_id < STAGE_NUM) mContinueStageId = title_stage_id + 1;
    if (mClearStageCount >= save->ClearStageId()) save->ClearStageId(mClearStageCount);
    save->ClearStageCount(save->ClearStageCount() + 1);
    SaveContinueData();
  }
}

// ---- the run's saved progress ------------------------------------------------------------------------------

void StageObjectManager::ClearContinueData() {
  SaveData* s = SaveData::InstanceOrNull();
  if (!s) return;
  s->ContinueGetCoinNum(0);
  s->ContinueScore(0);
  s->ContinueHighScore(s->HighScore());
  s->ContinueStarPiece(0);
  s->ContinueClearBonusRank(0);
  s->IsContinueHighScore(true);
  s->ContinueLife(3);
  s->ContinueLoopCount(0);
  s->ContinueClearStageCount(0);
  s->ContinueCount(0);
  s->ContinueStageId(mContinueStageId);
  s->ClearStageCount(1);
}

void StageObjectManager::SaveContinueData() {
  SaveData* s = SaveData::InstanceOrNull();
  if (!s) return;
  if (const CoinCounter* c = CoinCounter::InstanceOrNull()) s->ContinueGetCoinNum(c->Count);
  if (const StarCounter* c = StarCounter::InstanceOrNull()) s->ContinueScore(c->Count);
  s->ContinueHighScore(s->HighScore());
  if (const ComboNumberManager* m = ComboNumberManager::InstanceOrNull()) s->IsContinueHighScore(m->IsHighScore());
  s->ContinueLoopCount(mLoopCount);
  s->ContinueClearStageCount(mContinueClearStageCount);
  s->ContinueStarPiece(s->StarPiece());
  s->ContinueStageId(mContinueStageId);
}

void StageObjectManager::RefrectionContinueData() {
  SaveData* s = SaveData::InstanceOrNull();
  if (!s) return;
  // The saved run's coins include the ones owned when it began; a copy that no longer reads (changed from
  // outside) keeps the owned ones, which the result would otherwise book over with none.
  const std::int64_t runCoins = s->Readable("ContinueGetCoinNum") ? s->ContinueGetCoinNum() : s->Coin();
  if (CoinCounter* c = CoinCounter::InstanceOrNull()) c->Set(runCoins, kContinueCounterMax);
  if (StarCounter* c = StarCounter::InstanceOrNull()) c->Set(s->ContinueScore(), kContinueCounterMax);
  // The saved copy is the stored high score as it stood at the stage title; only a copy changed from outside can
  // be lower, and that must not cost the best score.
  s->HighScore(std::max(s->HighScore(), s->ContinueHighScore()));
  if (Life* l = Life::InstanceOrNull()) l->Set(s->ContinueLife());
  if (ClearBonusManager* b = ClearBonusManager::InstanceOrNull()) b->Token(s->ContinueClearBonusRank());
  if (ComboNumberManager* m = ComboNumberManager::InstanceOrNull()) m->IsHighScore(s->IsContinueHighScore());
  mLoopCount = s->ContinueLoopCount();
  s->StarPiece(s->ContinueStarPiece());
}

}  // namespace game
