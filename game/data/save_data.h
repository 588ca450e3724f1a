#pragma once
// The only gateway to persistent state. One property per key of the key-value store, named after the key.
//
// No cache: every read goes to the store and every write goes to the store at once, so each assignment is durable
// on its own. 64-bit counters are decimal strings, dates US-pattern strings ("1/1/2000 12:00:00 AM", local time),
// flags ints 1/0 (any non-zero reads true), the two sound switches floats.
//
// Text changed from outside that does not parse (a 64-bit key without a decimal number, a date key without a date
// in the pattern) reads as the key's default. A read never writes, so the odd text stays in the store until the
// game writes that key again.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/calendar.h"
#include "engine/storage/kv_store.h"
#include "game/core/object_base.h"
#include "game/data/ads_types.h"

namespace game {

// Decimal text with an optional minus sign, nothing else (no blanks, no plus, no separators), within 64 bits.
bool parseDecimalInt64(std::string_view text, std::int64_t& out);

class SaveData : public MySingletonObjectBase<SaveData> {
 public:
  static constexpr const char* kDefaultDate = "1/1/2000 12:00:00 AM";

  // ---- 64-bit counters ----
  std::int64_t Coin() const;
  void Coin(std::int64_t v);  // capped at Gamesetting.MaxCoin
  std::int64_t Star() const;
  void Star(std::int64_t v);
  std::int64_t HighScore() const;
  void HighScore(std::int64_t v);
  std::int64_t TotalScore() const;
  void TotalScore(std::int64_t v);
  std::int64_t ContinueGetCoinNum() const;
  void ContinueGetCoinNum(std::int64_t v);
  std::int64_t ContinueHighScore() const;
  void ContinueHighScore(std::int64_t v);
  std::int64_t ContinueScore() const;
  void ContinueScore(std::int64_t v);
  std::int64_t ContinueStarPiece() const;
  void ContinueStarPiece(std::int64_t v);

  // ---- sound switches ----
  float SEOnOff() const;
  void SEOnOff(float v);
  float BGMOnOff() const;
  void BGMOnOff(float v);

  // ---- ints ----
  int MaxLife() const;
  void MaxLife(int v);
  int PlayCount() const;
  void PlayCount(int v);
  int Tutorial() const;
  void Tutorial(int v);
  int NowLife() const;
  void NowLife(int v);
  int LifeLimit() const;
  void LifeLimit(int v);
  int AutoBuy() const;
  void AutoBuy(int v);
  int LoginCount() const;
  void LoginCount(int v);
  int ResultVisitState() const;
  void ResultVisitState(int v);
  int GameStartLifeLimit() const;  // absent: the current LifeLimit
  void GameStartLifeLimit(int v);
  int IsLimitLifeView() const;
  void IsLimitLifeView(int v);
  int PlanetViewLevel() const;
  void PlanetViewLevel(int v);
  int IsChangePlanet() const;
  void IsChangePlanet(int v);
  int ClearStageId() const;
  void ClearStageId(int v);
  int ClearStageCount() const;
  void ClearStageCount(int v);
  int WarpStageId() const;
  void WarpStageId(int v);
  int StartStageId() const;
  void StartStageId(int v);
  int IsMapNormalMode() const;
  void IsMapNormalMode(int v);
  int MapViewStageId() const;
  void MapViewStageId(int v);
  int ContinueLife() const;
  void ContinueLife(int v);
  int ContinueLoopCount() const;
  void ContinueLoopCount(int v);
  int ContinueStep() const;
  void ContinueStep(int v);
  int ContinueClearBonusRank() const;
  void ContinueClearBonusRank(int v);
  bool IsContinueHighScore() const;
  void IsContinueHighScore(bool v);
  int ContinueClearStageCount() const;
  void ContinueClearStageCount(int v);
  int ContinueCount() const;
  void ContinueCount(int v);
  // The stage (1 to 18 within its loop) the saved run was playing, so a restart resumes there; absent in saves of
  // earlier builds, which resume at the first stage of the loop.
  int ContinueStageId() const;
  void ContinueStageId(int v);

  // ---- dates ----
  std::string PresentDate() const;
  void PresentDate(const std::string& v);
  std::string LoginDate() const;
  void LoginDate(const std::string& v);
  std::string ShortTimeAdsViewDate() const;
  void ShortTimeAdsViewDate(const std::string& v);
  std::string LongTimeAdsViewDate() const;
  void LongTimeAdsViewDate(const std::string& v);

  // ---- this run only, never stored ----
  std::int64_t StarPiece() const { return mStarPiece; }
  void StarPiece(std::int64_t v) { mStarPiece = v; }
  std::int64_t ResultTmpScore() const { return mResultTmpScore; }
  void ResultTmpScore(std::int64_t v) { mResultTmpScore = v; }

  // Groups the writes made while it lives into one transaction: a kill keeps all of them or none (a booked result,
  // a saved run).
  [[nodiscard]] eng::StoreBatch Transaction();

  // ---- rules ----
  // Counts a new day of play; the streak grows only when the last counted login and the last gift were both
  // on the previous day.
  void Login();
  // True while today's daily gift has not been taken.
  bool IsPresent() const;
  void UpdatePresentDate();
  // Whether the interval after the last video has passed (RESULT: short interval, LIFE_UP: long interval).
  bool IsAdsViewDateOver(AdsRewardType type) const;
  void UpdateAdsViewDate(AdsRewardTimeType type);
  // LifeLimit = the number of release thresholds that Star has reached; flags the notice when it changed.
  void UpdateLifeLimit();

  // At start-up: a restart whose yes was given but whose run never began (the program was killed before the first
  // touch) is offered again; a pending restart with no run to resume (no stage cleared, no life) is dropped.
  void onSingletonCreate() override;

  // The interrupted-run save. Done inside the hooks themselves: the platform may give no time afterwards.
  void onAppPause(bool paused) override;
  void onAppQuit() override;

  // The interrupted-run save stores the clear-bonus rank of the running game. The score milestones sit above the
  // save data, so the clear-bonus manager installs the question when it is made. It answers false while the scene
  // has no manager: the rank saved with the last stage stands.
  static void InstallBonusRank(bool (*rank)(int& token)) { sBonusRank = rank; }

  // The stored values of the game's keys that are not of their key's kind (another type, text that is not a
  // number or not a date): one line naming each, or empty when every value reads. Such a value was changed from
  // outside and reads as its key's default; the program says so once, when it opens the store.
  static std::string UnreadableValuesNote(const eng::KeyValueStore& store);
  // Whether the key holds a value of its kind; false for a missing key and for one changed from outside.
  bool Readable(std::string_view key) const;

 private:
  // ContinueStep values of the restart: a run saved for a relaunch, and its restart accepted.
  static constexpr int kStepSaved = 2;
  static constexpr int kStepRestartChosen = 3;
  static constexpr int kStepLast = 4;        // the run started by a touch
  static constexpr int kVisitBits = 1 | 2;   // the result and title bits of ResultVisitState
  static constexpr int kPlanetLevelMax = 4;  // the total-clear planet's highest level

  void SaveInterruptedRun();

  // Reads clamp to [lo, hi]; text that is not a number, or a value of another type, reads as the default.
  std::int64_t readInt64(std::string_view key, std::int64_t def, std::int64_t lo, std::int64_t hi) const;
  void writeInt64(std::string_view key, std::int64_t v);
  int readInt(std::string_view key, int def, int lo, int hi) const;
  int readFlag(std::string_view key, int def) const;                    // 1 or 0: any non-zero is true
  int readChoice(std::string_view key, int def, int lo, int hi) const;  // outside [lo, hi]: the default
  void writeInt(std::string_view key, int v);
  float readFloat(std::string_view key, float def) const;
  void writeFloat(std::string_view key, float v);
  std::string readDate(std::string_view key) const;
  eng::DateTime readDateTime(std::string_view key) const;
  void writeDate(std::string_view key, const std::string& v);
  eng::DateTime now() const;

  std::int64_t mStarPiece = 0;
  std::int64_t mResultTmpScore = 0;
  int mPendingRestartStep = 0;  // the restart step a pause found pending, put back on resume
  bool mSavedRunHere = false;   // the stored step 2 is this process's own save of the run in memory
  static inline bool (*sBonusRank)(int& token) = nullptr;
};

}  // namespace game
