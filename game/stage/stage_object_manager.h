#pragma once
// The stage generator: builds the field area by area while the character climbs, scrolls the map root, drops
// the area's meteors, changes the background at each area, shows the stage title at each stage and keeps the
// run's progress in the save data so an interrupted run can be resumed.
//
// The 18 stages are runs of four consecutive area entries (five for the opening stage of a normal run). Loop 0
// plays the normal stages in order, loop 1 the hard stages in order, every later loop a fresh shuffle of the
// hard stages.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/task.h"
#include "game/core/object_base.h"

namespace game {

class TestUserCharacter;

class StageObjectManager : public MyObjectBase<StageObjectManager> {
 public:
  // One area of a stage. Meteors and the stop penalty read their timing, speed and size from it too.
  struct StargeParameter {
    int ObjectCount = 0;
    float ObjectScaleMin = 0;
    float ObjectScaleMax = 0;
    float ObjectDistMin = 0;
    float ObjectDistMax = 0;
    float ObjectPosXMax = 0;  // 0 or less: Gamesetting.MapObjectPosXMax
    float MeteorTimeMin = 0;  // 0 or less: no meteors in this area
    float MeteorTimeMax = 0;
    float MeteorSpdMin = 0;
    float MeteorSpdMax = 0;
    float MeteorSizeMin = 0;
    float MeteorSizeMax = 0;
    int Coin = 0;  // percent chance of a coin beside each object
    std::string BGName = "BG1";
    std::string BGTexName = "BG01";
  };

  // A loaded template with its draw weight.
  struct PlaObject {
    eng::Ref<eng::GameObject> obj;
    int weight = 1;
  };

  static constexpr int STAGE_NUM = 18;
  static constexpr int AREA_NUM = 4;
  // Entries the list must hold: the opening area, then four per normal and per hard stage.
  static constexpr int PARAM_NUM = 1 + 2 * STAGE_NUM * AREA_NUM;

  static constexpr const char* kDefaultFolderName = "BG1";
  std::string mStargeFolderName = kDefaultFolderName;
  std::vector<StargeParameter> mStargeParamList;
  int mStageListNum = 0;
  int mStageObjectCount = 0;
  eng::Ref<eng::GameObject> mMeteorObjectPrefab;
  eng::Ref<eng::GameObject> maproot;
  std::map<std::string, std::vector<PlaObject>> mdictLoadObjs;
  eng::Ref<eng::GameObject> CoinPrefab;
  float mMeteorTime = 0;
  bool mMeteorStart = false;
  eng::Ref<eng::GameObject> mUiCamera;
  eng::Ref<eng::GameObject> mFirstStageObject;
  eng::Ref<eng::GameObject> mPlayerObject;
  std::array<eng::Ref<eng::GameObject>, STAGE_NUM> mStageTitlePrefabList;
  eng::Ref<eng::GameObject> mStageTitle;
  bool mIsFirstStage = true;
  std::array<std::string, STAGE_NUM> mTitleStageName;
  bool IsInitSeeting = false;
  int mLoopCount = 0;
  int mDrawStageId = 1;
  int mClearStageCount = 0;
  int mContinueClearStageCount = 0;
  float mBgChangeRange = 20;
  float mStageTitleRange = 15;
  eng::Ref<TestUserCharacter> mUserCharacter;
  float LastObjColliderSize = 0;
  eng::Vec3 LastObjlocalScale{1, 1, 1};
  eng::Vec3 lastObjPos{0, 0, 0};
  std::string LastObjName;
  // Added to the tutorial manager's start height (mHigh) for the start marker; the scene's value.
  float mStartMarkerPosY = 0;
  // Seconds a stage title stays on screen; 0 keeps it until the next title or game over.
  float mStageTitleShowTime = 3.f;

  // The stage sequence. These live on the component rather than in the task so the sequence can be inspected.
  std::array<int, STAGE_NUM> mNomalStageList{};
  std::array<int, STAGE_NUM> mHardStageList{};
  std::array<int, STAGE_NUM> mShuffleStageList{};
  int mStageIndex = 0;
  int mAreaCount = 0;
  bool mIsFirstStageRun = true;  // the five-area opening stage is being played
  int mContinueShuffleIndex = -1;
  int mContinueStageId = 1;  // the stage the player is in (1 to 18 within the loop), saved with the run
  bool mIsContinueShuffle = false;

  int GetStageIdFromName(const std::string& name) const;
  bool CheckDictLoadObject(const std::string& name) const;
  eng::GameObject* SelectCreateObject(const StargeParameter& param);
  eng::GameObject* CreateInitSettingObject(const StargeParameter& param);
  eng::GameObject* CreateSettingObject(const StargeParameter& param);
  void CreateSettingCoin(eng::GameObject* obj, eng::Vec3 lastPos, eng::Vec3 lastScl, const StargeParameter& param);
  void LastObjectDataSet(eng::GameObject* obj);

  void ClearContinueData();
  void SaveContinueData();
  void RefrectionContinueData();

  // The sequence's run start (which entry is played first) and its step after each area; both set
  // mStageListNum. The task StargeManager runs them around the area tasks.
  void StartStageSequence();
  void NextArea();
  void ShuffleStageList();
  // Weight of a template from its name: the number before the first "-", else 1.
  static int WeightFromName(const std::string& name);

  eng::Task StargeManager();
  eng::Task StargeObjectSetting(StargeParameter param);
  eng::Task ChangeBg(std::string stage_name);
  eng::Task DrawStageName(int title_stage_id);

  void StartSetAnchor(GameEventArgs* e) override;
  void GameOver(GameEventArgs* e) override;
  void onCreate() override;
  void onStart() override;
  void onDestroy() override;

  // Looks up, before the first frame, the template tables a scene's manager over `params` (with the default
  // folder) starts with, so that the first game-scene build takes them instead.
  static void PrepareTables(eng::Engine& e, const std::vector<StargeParameter>& params);

 private:
  // mStageTitlePrefabList and mdictLoadObjs: as a previous manager (or PrepareTables) left them when nothing they
  // came from has changed, else looked up.
  void LoadTables();
  unsigned long long mTablesGeneration = 0;  // the resources' generation they were looked up in
  std::uint64_t mTablesFingerprint = 0;      // of the tables as the start left them
  const std::vector<PlaObject>* Templates(const StargeParameter& param) const;
  eng::Ref<eng::GameObject> mStartObject;  // the start marker until the first real placement
};

}  // namespace game
