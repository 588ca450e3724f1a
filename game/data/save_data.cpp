/*
 * Gives the key-value store typed, bounded reads and builds the daily, ad, life and
 * interrupted-run rules on them. The getters bound or check what comes out of the store, while the
 * setters pass values on almost as given, so a range holds on reading rather than in the file. The
 * rules work through these same properties and keep no copy of stored values. The state of an
 * interrupted run is split: ContinueStep lives in the store, while mSavedRunHere and
 * mPendingRestartStep tell this process whose saved run that step describes. The start-up, pause
 * and quit hooks move all three together.
 */
#include "game/data/save_data.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <variant>

#include "engine/core/engine.h"
#include "engine/storage/kv_store.h"
#include "game/core/play_lives.h"
#include "game/data/count_limits.h"
#include "game/data/gamesetting.h"

namespace game {

// Writes out only on success, so a caller's preset value survives a failure. from_chars stops at
// the first character it cannot use: "12x" yields 12 with ptr on the x, and the ptr != end test
// rejects it. Digits beyond 64 bits come back as an error in ec.
bool parseDecimalInt64(std::string_view text, std::int64_t& out) {
  if (text.empty()) return false;
  std::int64_t v = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, v);
  if (ec != std::errc{} || ptr != end) return false;
  out = v;
  return true;
}

namespace {

// Without a Gamesetting in the scene (logged by Instance) the rules fall back to the component's own defaults.
const Gamesetting& settings() {
  // Looked up on each call, so a Gamesetting that appears later takes over from the defaults. Do
  // not keep the reference across a scene change.
  if (const Gamesetting* g = Gamesetting::Instance()) return *g;
  static const Gamesetting kDefaults;
  return kDefaults;
}

bool sameDay(const eng::DateTime& a, const eng::DateTime& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day;
}

constexpr std::int64_t kDaySeconds = 24 * 60 * 60;

// Only text in the stored pattern itself counts as a date: "1/1/2000 12:00:00 AM", month/day/year without
// leading zeros, a 12-hour clock, two-digit minutes and seconds, "AM" or "PM". Anything looser came from outside.
bool parseStoredDate(const std::string& text, eng::DateTime& out) {
  // Printing the parsed date back and comparing is what enforces the exact pattern: should the
  // parser accept "01/1/2000 12:00:00 AM", it would print as "1/1/2000 12:00:00 AM" and be
  // refused. out stays untouched on failure.
  eng::DateTime t;
  if (!eng::DateTime::parseUsString(text, t) || t.toUsString() != text) return false;
  out = t;
  return true;
}

}  // namespace

// ---- store access ----

// Stored values are outside input: the file may have been edited, or written by another build. Each read is
// clamped to what the value can mean, so no counter overflows when the game adds to it and no index runs off its
// list. The file keeps its odd value until the game next writes that key.
namespace {

constexpr std::int64_t kScoreMax = kCounterMax;            // what the counters can show
constexpr std::int64_t kTotalMax = 999'999'999'999'999LL;  // sums of many runs; far from overflow when added to
constexpr int kCountMax = 9999;                            // days, stages reached, loops, ranks
constexpr int kMapStageMax = int(setting::kMapStages);     // stages on the map

// Lives a saved state can hold: a life milestone tops them at the largest life count, a scene may start higher.
int livesMax() { return std::max(PlayLives::kMost, settings().InitLife()); }

}  // namespace

// A missing key takes the default's text through the same parse. Text that fails returns def
// without clamping, so def must itself lie in [lo, hi], and lo must not exceed hi, which
// std::clamp requires. For HighScore, "abc" reads as the default 30 but "-5" as the lower bound 0.
std::int64_t SaveData::readInt64(std::string_view key, std::int64_t def, std::int64_t lo, std::int64_t hi) const {
  const std::string text = engine().store().getString(key, std::to_string(def));
  std::int64_t v = def;
  if (!parseDecimalInt64(text, v)) return def;
  return std::clamp(v, lo, hi);
}

void SaveData::writeInt64(std::string_view key, std::int64_t v) { engine().store().setString(key, std::to_string(v)); }

// Out-of-range numbers move to the nearest bound: a PlayCount of 20000 reads as 9999, and -3 as 0.
int SaveData::readInt(std::string_view key, int def, int lo, int hi) const {
  return std::clamp(engine().store().getInt(key, def), lo, hi);
}

int SaveData::readFlag(std::string_view key, int def) const { return engine().store().getInt(key, def) != 0 ? 1 : 0; }

// For values that name a state or a stage, where the nearest bound would be a wrong but valid
// choice. A stored ContinueStep of 9 clamped to 4 would mean a run started by touch; here it reads
// as 0.
int SaveData::readChoice(std::string_view key, int def, int lo, int hi) const {
  const int v = engine().store().getInt(key, def);
  return v >= lo && v <= hi ? v : def;
}

void SaveData::writeInt(std::string_view key, int v) { engine().store().setInt(key, v); }

// The two sound switches: any value other than 0 means on.
float SaveData::readFloat(std::string_view key, float def) const {
  const float v = engine().store().getFloat(key, def);
  // NaN compares unequal to 0, so without this test it would count as on whatever the default is.
  if (std::isnan(v)) return def;
  return v != 0.f ? 1.f : 0.f;
}

void SaveData::writeFloat(std::string_view key, float v) { engine().store().setFloat(key, v); }

std::string SaveData::readDate(std::string_view key) const {
  std::string text = engine().store().getString(key, kDefaultDate);
  eng::DateTime t;
  return parseStoredDate(text, t) ? text : std::string(kDefaultDate);
}

// A missing or odd date becomes the first of January 2000. With the clock at a later date, that
// makes the login a new day, the gift available and the ad intervals over.
eng::DateTime SaveData::readDateTime(std::string_view key) const {
  eng::DateTime t;
  if (!parseStoredDate(readDate(key), t)) parseStoredDate(kDefaultDate, t);
  return t;
}

// The text is not checked here. It has to be in toUsString's form, or the next read gives the
// default date instead.
void SaveData::writeDate(std::string_view key, const std::string& v) { engine().store().setString(key, v); }

// The one clock behind the login, gift and ad rules. Two calls may fall on either side of
// midnight, so a rule that needs the time twice should hold one result, as Login does.
eng::DateTime SaveData::now() const { return engine().calendar().now(); }

// ---- values changed from outside ----

namespace {

// Describes the stored form, not the range: Decimal and Date are both strings in the store, Switch
// is a float.
enum class Kind { Int, Decimal, Date, Switch };

// A new property needs a row in the table below as well: Readable answers false for a key that is
// not listed, and UnreadableValuesNote passes over it.
struct KeyKind {
  const char* key;
  Kind kind;
};

// Every key the game stores, with the kind its reads expect (the properties above).
constexpr KeyKind kKeyKinds[] = {
    {"Coin", Kind::Decimal},
    {"Star", Kind::Decimal},
    {"HighScore", Kind::Decimal},
    {"TotalScore", Kind::Decimal},
    {"ContinueGetCoinNum", Kind::Decimal},
    {"ContinueHighScore", Kind::Decimal},
    {"ContinueScore", Kind::Decimal},
    {"ContinueStarPiece", Kind::Decimal},
    {"SEOnOff", Kind::Switch},
    {"BGMOnOff", Kind::Switch},
    {"MaxLife", Kind::Int},
    {"PlayCount", Kind::Int},
    {"Tutorial", Kind::Int},
    {"NowLife", Kind::Int},
    {"LifeLimit", Kind::Int},
    {"AutoBuy", Kind::Int},
    {"LoginCount", Kind::Int},
    {"ResultVisitState", Kind::Int},
    {"GameStartLifeLimit", Kind::Int},
    {"IsLimitLifeView", Kind::Int},
    {"PlanetViewLevel", Kind::Int},
    {"IsChangePlanet", Kind::Int},
    {"ClearStageId", Kind::Int},
    {"ClearStageCount", Kind::Int},
    {"WarpStageId", Kind::Int},
    {"StartStageId", Kind::Int},
    {"IsMapNormalMode", Kind::Int},
    {"MapViewStageId", Kind::Int},
    {"ContinueLife", Kind::Int},
    {"ContinueLoopCount", Kind::Int},
    {"ContinueStep", Kind::Int},
    {"ContinueClearBonusRank", Kind::Int},
    {"IsContinueHighScore", Kind::Int},
    {"ContinueClearStageCount", Kind::Int},
    {"ContinueCount", Kind::Int},
    {"ContinueStageId", Kind::Int},
    {"PresentDate", Kind::Date},
    {"LoginDate", Kind::Date},
    {"ShortTimeAdsViewDate", Kind::Date},
    {"LongTimeAdsViewDate", Kind::Date},
};

// Checks type and form only. A Coin of "-5" passes here, though Coin() then reads it as 0. For the
// text kinds a value of another type leaves text null, which ends the test before it is
// dereferenced; n and t are only scratch space for the parsers.
bool readsAs(const eng::StoreValue& v, Kind kind) {
  const std::string* text = std::get_if<std::string>(&v);
  std::int64_t n = 0;
  eng::DateTime t;
  switch (kind) {
    case Kind::Int: return std::holds_alternative<int>(v);
    case Kind::Switch: return std::holds_alternative<float>(v) && !std::isnan(std::get<float>(v));
    case Kind::Decimal: return text && parseDecimalInt64(*text, n);
    case Kind::Date: return text && parseStoredDate(*text, t);
  }
  return false;
}

// Worded to follow "not" in the note that UnreadableValuesNote builds.
const char* kindName(Kind kind) {
  switch (kind) {
    case Kind::Int: return "a whole number";
    case Kind::Switch: return "an on/off number";
    case Kind::Decimal: return "a whole number as text";
    case Kind::Date: return "a date as text";
  }
  return "";
}

// Short and printable: the store may hold anything.
std::string shown(const eng::StoreValue& v) {
  if (const int* i = std::get_if<int>(&v)) return "the number " + std::to_string(*i);
  if (const float* f = std::get_if<float>(&v)) return "the number " + std::to_string(*f);
  // With int and float ruled out, a string is assumed. A further alternative in StoreValue would
  // need its own branch above, since std::get throws on a mismatch.
  const std::string& t = std::get<std::string>(v);
  std::string out;
  // Line breaks and other control characters become '?', which keeps the note on one line. The
  // test goes byte by byte, so one accented letter in UTF-8 shows as two question marks.
  for (char c : t.substr(0, 24)) out += (c >= 32 && c < 127) ? c : '?';
  return "\"" + out + (t.size() > 24 ? "...\"" : "\"");
}

}  // namespace

bool SaveData::Readable(std::string_view key) const {
  const eng::KeyValueStore& store = engine().store();
  for (const KeyKind& k : kKeyKinds) {
    if (key != k.key) continue;
    // Text kinds are read as text: a missing key or another type gives the empty default, which never reads.
    if (k.kind == Kind::Decimal || k.kind == Kind::Date) return readsAs(store.getString(key, ""), k.kind);
    // getInt and getFloat return their default both for a missing key and for a value of another
    // type, so only the raw entries can tell whether a real value is there.
    for (const eng::StoreEntry& entry : store.entries())
      if (entry.key == key) return readsAs(entry.value, k.kind);
    return false;
  }
  return false;
}

// Works on the store passed in and needs no SaveData instance, so it can run as soon as a store is
// open.
std::string SaveData::UnreadableValuesNote(const eng::KeyValueStore& store) {
  std::string list;
  for (const eng::StoreEntry& entry : store.entries()) {
    for (const KeyKind& k : kKeyKinds) {
      // Skips rows for other keys as well as values that read properly; entries under unknown keys
      // match no row and go unmentioned.
      if (entry.key != k.key || readsAs(entry.value, k.kind)) continue;
      // A Coin holding abc adds: Coin ("abc", not a whole number as text).
      list += (list.empty() ? "" : ", ") + entry.key + " (" + shown(entry.value) + ", not " + kindName(k.kind) + ")";
    }
  }
  if (list.empty()) return {};
  return "save store: values that cannot be read count as their defaults until the game stores them again: " + list;
}

// Keep the result in a named local for as long as the writes last. A temporary would end the group
// before the first of them.
eng::StoreBatch SaveData::Transaction() { return eng::StoreBatch(engine().store()); }

// ---- 64-bit counters ----

std::int64_t SaveData::Coin() const { return readInt64("Coin", 0, 0, settings().MaxCoin()); }
void SaveData::Coin(std::int64_t v) {
  // Only the top is capped here. With a MaxCoin of 100, 130 is stored as 100, but -5 is stored as
  // it is and reads back as 0.
  const std::int64_t cap = settings().MaxCoin();
  writeInt64("Coin", v > cap ? cap : v);
}
std::int64_t SaveData::Star() const { return readInt64("Star", 0, 0, kScoreMax); }
// Stored without a bound, like the counters below: a total past the limit stays whole in the file
// and shows as the limit when read.
void SaveData::Star(std::int64_t v) { writeInt64("Star", v); }
std::int64_t SaveData::HighScore() const { return readInt64("HighScore", 30, 0, kScoreMax); }
void SaveData::HighScore(std::int64_t v) { writeInt64("HighScore", v); }
std::int64_t SaveData::TotalScore() const { return readInt64("TotalScore", 0, 0, kTotalMax); }
void SaveData::TotalScore(std::int64_t v) { writeInt64("TotalScore", v); }
std::int64_t SaveData::ContinueGetCoinNum() const {
  return readInt64("ContinueGetCoinNum", 0, 0, settings().MaxCoin());
}
void SaveData::ContinueGetCoinNum(std::int64_t v) { writeInt64("ContinueGetCoinNum", v); }
std::int64_t SaveData::ContinueHighScore() const { return readInt64("ContinueHighScore", 0, 0, kScoreMax); }
void SaveData::ContinueHighScore(std::int64_t v) { writeInt64("ContinueHighScore", v); }
std::int64_t SaveData::ContinueScore() const { return readInt64("ContinueScore", 0, 0, kScoreMax); }
void SaveData::ContinueScore(std::int64_t v) { writeInt64("ContinueScore", v); }
std::int64_t SaveData::ContinueStarPiece() const { return readInt64("ContinueStarPiece", 0, 0, kScoreMax); }
void SaveData::ContinueStarPiece(std::int64_t v) { writeInt64("ContinueStarPiece", v); }

// ---- sound switches ----

float SaveData::SEOnOff() const { return readFloat("SEOnOff", 1.f); }
void SaveData::SEOnOff(float v) { writeFloat("SEOnOff", v); }
float SaveData::BGMOnOff() const { return readFloat("BGMOnOff", 1.f); }
void SaveData::BGMOnOff(float v) { writeFloat("BGMOnOff", v); }

// ---- ints ----

int SaveData::MaxLife() const { return readInt("MaxLife", 1, 0, livesMax()); }
void SaveData::MaxLife(int v) { writeInt("MaxLife", v); }
int SaveData::PlayCount() const { return readInt("PlayCount", 0, 0, kCountMax); }
void SaveData::PlayCount(int v) { writeInt("PlayCount", v); }
int SaveData::Tutorial() const { return readFlag("Tutorial", 1); }
void SaveData::Tutorial(int v) { writeInt("Tutorial", v); }
int SaveData::NowLife() const { return readInt("NowLife", 1, 0, livesMax()); }
void SaveData::NowLife(int v) { writeInt("NowLife", v); }
int SaveData::LifeLimit() const { return readInt("LifeLimit", 0, 0, PlayLives::kUpSteps); }
void SaveData::LifeLimit(int v) { writeInt("LifeLimit", v); }
int SaveData::AutoBuy() const { return readFlag("AutoBuy", 0); }
void SaveData::AutoBuy(int v) { writeInt("AutoBuy", v); }
int SaveData::LoginCount() const { return readInt("LoginCount", 0, 0, kCountMax); }
void SaveData::LoginCount(int v) { writeInt("LoginCount", v); }
// A set of bits, so it is masked rather than clamped: a stored 4 has neither known bit and reads
// as 0, while clamping to 3 would set both.
int SaveData::ResultVisitState() const { return engine().store().getInt("ResultVisitState", 0) & kVisitBits; }
void SaveData::ResultVisitState(int v) { writeInt("ResultVisitState", v); }
// LifeLimit() is evaluated on every call, even when the key exists. Its result is already within 0
// to kUpSteps, so it is a valid default.
int SaveData::GameStartLifeLimit() const { return readInt("GameStartLifeLimit", LifeLimit(), 0, PlayLives::kUpSteps); }
void SaveData::GameStartLifeLimit(int v) { writeInt("GameStartLifeLimit", v); }
int SaveData::IsLimitLifeView() const { return readFlag("IsLimitLifeView", 0); }
void SaveData::IsLimitLifeView(int v) { writeInt("IsLimitLifeView", v); }
int SaveData::PlanetViewLevel() const { return readInt("PlanetViewLevel", 0, 0, kPlanetLevelMax); }
void SaveData::PlanetViewLevel(int v) { writeInt("PlanetViewLevel", v); }
int SaveData::IsChangePlanet() const { return readFlag("IsChangePlanet", 0); }
void SaveData::IsChangePlanet(int v) { writeInt("IsChangePlanet", v); }
// Bounded by kCountMax, not by the map, as is MapViewStageId. Neither value is on its own a valid
// index into the map's stages.
int SaveData::ClearStageId() const { return readInt("ClearStageId", 1, 1, kCountMax); }
void SaveData::ClearStageId(int v) { writeInt("ClearStageId", v); }
int SaveData::ClearStageCount() const { return readInt("ClearStageCount", 0, 0, kCountMax); }
void SaveData::ClearStageCount(int v) { writeInt("ClearStageCount", v); }
int SaveData::WarpStageId() const { return readChoice("WarpStageId", 1, 1, kMapStageMax); }
void SaveData::WarpStageId(int v) { writeInt("WarpStageId", v); }
int SaveData::StartStageId() const { return readChoice("StartStageId", 1, 1, kMapStageMax); }
void SaveData::StartStageId(int v) { writeInt("StartStageId", v); }
int SaveData::IsMapNormalMode() const { return readFlag("IsMapNormalMode", 1); }
void SaveData::IsMapNormalMode(int v) { writeInt("IsMapNormalMode", v); }
int SaveData::MapViewStageId() const { return readInt("MapViewStageId", 1, 1, kCountMax); }
void SaveData::MapViewStageId(int v) { writeInt("MapViewStageId", v); }
int SaveData::ContinueLife() const { return readInt("ContinueLife", 0, 0, livesMax()); }
void SaveData::ContinueLife(int v) { writeInt("ContinueLife", v); }
// A missing key reads as 1, yet a stored 0 is kept as 0.
int SaveData::ContinueLoopCount() const { return readInt("ContinueLoopCount", 1, 0, kCountMax); }
void SaveData::ContinueLoopCount(int v) { writeInt("ContinueLoopCount", v); }
int SaveData::ContinueStep() const { return readChoice("ContinueStep", 0, 0, kStepLast); }
void SaveData::ContinueStep(int v) { writeInt("ContinueStep", v); }
int SaveData::ContinueClearBonusRank() const { return readInt("ContinueClearBonusRank", 0, 0, kCountMax); }
void SaveData::ContinueClearBonusRank(int v) { writeInt("ContinueClearBonusRank", v); }
bool SaveData::IsContinueHighScore() const { return readFlag("IsContinueHighScore", 0) != 0; }
void SaveData::IsContinueHighScore(bool v) { writeInt("IsContinueHighScore", v ? 1 : 0); }
int SaveData::ContinueClearStageCount() const { return readInt("ContinueClearStageCount", 0, 0, kCountMax); }
void SaveData::ContinueClearStageCount(int v) { writeInt("ContinueClearStageCount", v); }
int SaveData::ContinueCount() const { return readInt("ContinueCount", 0, 0, kCountMax); }
void SaveData::ContinueCount(int v) { writeInt("ContinueCount", v); }
// Clamps where WarpStageId and StartStageId fall back: a number past the map reads as its last
// stage, not as stage 1.
int SaveData::ContinueStageId() const { return readInt("ContinueStageId", 1, 1, kMapStageMax); }
void SaveData::ContinueStageId(int v) { writeInt("ContinueStageId", v); }

// ---- dates ----

std::string SaveData::PresentDate() const { return readDate("PresentDate"); }
void SaveData::PresentDate(const std::string& v) { writeDate("PresentDate", v); }
std::string SaveData::LoginDate() const { return readDate("LoginDate"); }
void SaveData::LoginDate(const std::string& v) { writeDate("LoginDate", v); }
std::string SaveData::ShortTimeAdsViewDate() const { return readDate("ShortTimeAdsViewDate"); }
void SaveData::ShortTimeAdsViewDate(const std::string& v) { writeDate("ShortTimeAdsViewDate", v); }
std::string SaveData::LongTimeAdsViewDate() const { return readDate("LongTimeAdsViewDate"); }
void SaveData::LongTimeAdsViewDate(const std::string& v) { writeDate("LongTimeAdsViewDate", v); }

// ---- rules ----

void SaveData::Login() {
  const eng::DateTime t = now();
  // Must be read before LoginDate is overwritten below, because the streak test compares today
  // with the previous login.
  const eng::DateTime last = readDateTime("LoginDate");
  // Makes further calls on the same day do nothing, so the streak cannot grow twice.
  if (sameDay(t, last)) return;
  LoginDate(t.toUsString());
  const eng::DateTime present = readDateTime("PresentDate");
  // With login and gift both on 3/4 and today 3/5, a count of 4 becomes 5; had the gift last been
  // taken on 3/3, it would drop to 0. Login therefore has to run before UpdatePresentDate on a
  // given day: a gift already dated today would give 3/6 here and break the streak.
  const bool streak = sameDay(last.addSeconds(kDaySeconds), t) && sameDay(present.addSeconds(kDaySeconds), t);
  // The first day of a streak counts as 0. The read stops at kCountMax, so the sum cannot
  // overflow, and a stored 10000 still reads as 9999.
  LoginCount(streak ? LoginCount() + 1 : 0);
}

// Compares calendar days, not elapsed time: a gift taken at 11:59 PM is followed by a new one
// after midnight.
bool SaveData::IsPresent() const { return !sameDay(readDateTime("PresentDate"), now()); }

void SaveData::UpdatePresentDate() { PresentDate(now().toUsString()); }

bool SaveData::IsAdsViewDateOver(AdsRewardType type) const {
  const char* key = nullptr;
  int minutes = 0;
  switch (type) {
    case AdsRewardType::RESULT:
      key = "ShortTimeAdsViewDate";
      minutes = settings().ResultAdsViewIntervalTime();
      break;
    case AdsRewardType::LIFE_UP:
      key = "LongTimeAdsViewDate";
      minutes = settings().LifeUpAdsViewIntervalTime();
      break;
    default: return false;
  }
  // Widened before the multiplication, so a large interval in minutes cannot overflow int. A video
  // at 12:00:00 PM with a 5 minute interval gives 12:05:00 PM.
  const eng::DateTime due = readDateTime(key).addSeconds(std::int64_t(minutes) * 60);
  // Strictly later: at the due moment itself the answer is still false.
  return now() > due;
}

void SaveData::UpdateAdsViewDate(AdsRewardTimeType type) {
  // Taken once, so BOTH stores the same moment under the two keys.
  const std::string t = now().toUsString();
  switch (type) {
    case AdsRewardTimeType::SHORT: ShortTimeAdsViewDate(t); break;
    case AdsRewardTimeType::LONG: LongTimeAdsViewDate(t); break;
    case AdsRewardTimeType::BOTH:
      ShortTimeAdsViewDate(t);
      LongTimeAdsViewDate(t);
      break;
    default: break;
  }
}

void SaveData::UpdateLifeLimit() {
  // Read before the new limit is stored; afterwards there would be nothing to compare with.
  const int old = LifeLimit();
  const std::int64_t star = Star();
  const Gamesetting& g = settings();
  int n = 0;
  // Keeps the last step whose threshold is reached and does not stop at a miss. With thresholds
  // 10, 50 and 100 and 60 stars, steps 1 and 2 pass and n ends at 2. The settings count from 0,
  // hence i - 1.
  for (int i = 1; i <= PlayLives::kUpSteps; ++i)
    if (star >= g.GetLimitLifeReleaseStartNum(i - 1)) n = i;
  LifeLimit(n);
  // Raised on any difference, a lower limit included. It is never cleared here, so a notice not
  // yet shown survives later calls.
  if (n != old) IsLimitLifeView(1);
}

// ---- interrupted run ----

void SaveData::SaveInterruptedRun() {
  // Held to the end of the function, on the early return too, so rank, lives and step are stored
  // together. Without it a kill between the writes could leave step 2 beside the lives of an older
  // run.
  const eng::StoreBatch run = Transaction();
  // A saved run that is still waiting for its restart (prompt open, or yes chosen and the first touch not yet
  // made) is not the run in memory: the title's lives and milestones must not overwrite it. A relaunch offers it
  // again.
  const int step = ContinueStep();
  if (!mSavedRunHere && (step == kStepSaved || step == kStepRestartChosen)) {
    // Only the first step found is kept. If step 3 is waiting, the pause notes 3 and stores 2; a
    // second save before the resume reads that 2 and must not replace the noted 3.
    if (mPendingRestartStep == 0) mPendingRestartStep = step;
    ContinueStep(kStepSaved);
    return;
  }
  const int lives = PlayLives::Count();
  // Also marks the stored step 2 as this process's own, so a quit after a pause saves the run
  // afresh instead of taking it for an older one waiting for its restart.
  mSavedRunHere = ContinueClearStageCount() >= 1 && lives >= 1;
  if (mSavedRunHere) {
    // Without a clear-bonus manager the rank saved with the last stage stands.
    int rank = 0;
    if (sBonusRank && sBonusRank(rank)) ContinueClearBonusRank(rank);
    ContinueLife(lives);
    ContinueStep(kStepSaved);
  } else {
    // With no stage cleared or no life left there is nothing to resume, so the next launch must
    // not offer a restart.
    ContinueStep(0);
  }
}

void SaveData::onSingletonCreate() {
  const int step = ContinueStep();
  // Other steps are left as stored; only a waiting restart is checked again.
  if (step != kStepSaved && step != kStepRestartChosen) return;
  const bool resumable = ContinueClearStageCount() >= 1 && ContinueLife() >= 1;
  ContinueStep(resumable ? kStepSaved : 0);
}

void SaveData::onAppPause(bool paused) {
  if (paused) {
    SaveInterruptedRun();
  } else if (mPendingRestartStep != 0) {
    // Back to the restart that was pending before the pause.
    ContinueStep(mPendingRestartStep);
    // Cleared once it is put back, or the next resume would restore a step that no longer applies.
    mPendingRestartStep = 0;
  } else {
    // A run resumed in memory must not offer a restart later.
    ContinueStep(0);
    // From here on, a step 2 or 3 in the store again counts as a waiting restart that
    // SaveInterruptedRun must not overwrite.
    mSavedRunHere = false;
  }
}

// May follow a pause without a resume between; the two members let the second save reach the same
// outcome.
void SaveData::onAppQuit() { SaveInterruptedRun(); }

}  // namespace game
