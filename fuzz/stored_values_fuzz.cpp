// Stored values: whatever the save holds under the game's keys (any type, any number, any bytes), every read is
// in its range and the rules that add to counters (a booked run, a new day, the saved run) neither overflow nor
// crash. Each input line stores one entry: byte 0 picks the key, byte 1 the type, the rest is the value.
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/calendar.h"
#include "engine/core/engine.h"
#include "engine/storage/kv_store.h"
#include "game/core/event_manager.h"
#include "game/data/gamesetting.h"
#include "game/data/save_data.h"
#include "game/life/life.h"
#include "game/runend/result_manager.h"
#include "game/score/counter_base.h"

namespace {

// A key byte is taken modulo the 39 names, so the order of the list decides which key a saved
// input writes. Inserting or reordering names changes the meaning of existing inputs. For example,
// byte '0' is 48, and 48 % 39 = 9 picks NowLife.
const char* const kKeys[] = {
    "Coin",
    "Star",
    "HighScore",
    "TotalScore",
    "MaxLife",
    "SEOnOff",
    "BGMOnOff",
    "PlayCount",
    "Tutorial",
    "NowLife",
    "LifeLimit",
    "AutoBuy",
    "PresentDate",
    "LoginCount",
    "LoginDate",
    "ShortTimeAdsViewDate",
    "LongTimeAdsViewDate",
    "ResultVisitState",
    "GameStartLifeLimit",
    "IsLimitLifeView",
    "PlanetViewLevel",
    "IsChangePlanet",
    "ClearStageId",
    "ClearStageCount",
    "WarpStageId",
    "StartStageId",
    "IsMapNormalMode",
    "MapViewStageId",
    "ContinueGetCoinNum",
    "ContinueHighScore",
    "ContinueScore",
    "ContinueLife",
    "ContinueLoopCount",
    "ContinueStarPiece",
    "ContinueStep",
    "ContinueClearBonusRank",
    "IsContinueHighScore",
    "ContinueClearStageCount",
    "ContinueCount",
};

// The engine and the components under test, built once and reused for every input. The store and
// the calendar are set before a component is created, so nothing made here works with another
// store or clock. The fixed calendar makes the day rules give the same result each time an input
// is replayed. setting and save don't own what they point to.
struct World {
  eng::Engine engine;
  game::Gamesetting* setting = nullptr;
  game::SaveData* save = nullptr;
  World() {
    engine.setStore(std::make_unique<eng::MemoryStore>());
    engine.setCalendar(std::make_unique<eng::FixedCalendar>(eng::DateTime{2026, 6, 1, 12, 0, 0}));
    eng::GameObject* o = engine.createObject("GameData");
    setting = o->addComponent<game::Gamesetting>();
    save = o->addComponent<game::SaveData>();
    engine.createObject("EventManager")->addComponent<game::EventManager>();
    engine.frame();
  }
};
World* gWorld = nullptr;

// Aborts rather than asserts, so a broken rule stops the fuzzer in builds with NDEBUG too.
void check(bool ok) {
  if (!ok) std::abort();
}

// Reads s as decimal text first, ignoring what follows the number: "12x" gives 12. Otherwise the
// leading bytes become the value's memory, with missing bytes left zero, so an input can reach any
// bit pattern. "99999999999" doesn't fit an int, so its first four characters are copied as raw
// bytes.
template <class T>
T numberOf(std::string_view s) {
  T v{};
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (r.ec == std::errc{}) return v;
  v = T{};
  std::memcpy(&v, s.data(), std::min(sizeof v, s.size()));
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::freopen("/dev/null", "w", stderr);
  gWorld = new World();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!gWorld) LLVMFuzzerInitialize(nullptr, nullptr);
  eng::KeyValueStore& store = gWorld->engine.store();
  game::SaveData& s = *gWorld->save;
  // Empties the store that all inputs share, so that a result depends on this input's entries and
  // not on earlier ones.
  store.removeAll();
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  size_t at = 0;
  while (at < in.size()) {
    size_t end = in.find('\n', at);
    if (end == std::string_view::npos) end = in.size();
    const std::string_view line = in.substr(at, end - at);
    at = end + 1;
    // An entry needs its key and type bytes. A line of exactly two bytes is kept and stores an
    // empty value, which is 0 for the number types.
    if (line.size() < 2) continue;
    const char* key = kKeys[static_cast<unsigned char>(line[0]) % std::size(kKeys)];
    const std::string_view value = line.substr(2);
    // Where char is signed, a byte of 0x80 or more would give a zero or negative remainder without
    // the cast and could never pick the float case.
    switch (static_cast<unsigned char>(line[1]) % 3) {
      case 0: store.setInt(key, numberOf<int>(value)); break;
      case 1: store.setFloat(key, numberOf<float>(value)); break;
      default: store.setString(key, value); break;
    }
  }
  // All range checks come before the rules below, so they see what the getters make of the stored
  // entries, not values that a rule has already rewritten.
  const std::int64_t maxCoin = gWorld->setting->MaxCoin();
  check(s.Coin() >= 0 && s.Coin() <= maxCoin);
  for (std::int64_t v : {s.Star(), s.HighScore(), s.ContinueScore(), s.ContinueHighScore(), s.ContinueStarPiece()})
    check(v >= 0 && v <= game::kCounterMax);
  check(s.TotalScore() >= 0 && s.ContinueGetCoinNum() >= 0 && s.ContinueGetCoinNum() <= maxCoin);
  check(s.SEOnOff() >= 0 && s.SEOnOff() <= 1 && s.BGMOnOff() >= 0 && s.BGMOnOff() <= 1);
  check(s.WarpStageId() >= 1 && s.WarpStageId() <= 36 && s.StartStageId() >= 1 && s.MapViewStageId() >= 1);
  check(s.LifeLimit() >= 0 && s.LifeLimit() <= game::Life::MAX_UP_COUNT && s.PlayCount() <= 9999);
  check(s.NowLife() >= 0 && s.ContinueLife() >= 0 && s.ContinueStep() >= 0 && s.ContinueStep() <= 4);
  for (int flag : {s.Tutorial(), s.AutoBuy(), s.IsLimitLifeView(), s.IsChangePlanet(), s.IsMapNormalMode()})
    check(flag == 0 || flag == 1);
  check(s.PresentDate().size() < 40 && s.LoginDate().size() < 40);

  // The rules that read and add.
  s.IsPresent();
  s.IsAdsViewDateOver(game::AdsRewardType::RESULT);
  s.IsAdsViewDateOver(game::AdsRewardType::LIFE_UP);
  s.Login();
  s.UpdateLifeLimit();
  const std::int64_t score = s.HighScore(), coins = s.Coin(), pieces = s.ContinueStarPiece();
  // Books a run one point above the stored best, so 100 becomes 101. At the cap it repeats the
  // best instead of passing it.
  game::ResultManager::InitData(score + 1 > game::kCounterMax ? score : score + 1, coins, pieces, nullptr);
  check(s.Star() >= 0 && s.TotalScore() >= 0 && s.PlayCount() >= 0);
  game::Life::Count(s.ContinueLife());
  s.onAppPause(true);
  s.onAppPause(false);
  s.onAppQuit();
  // Passes zero so that the life count taken from this input isn't carried into the next one.
  game::Life::Count(0);
  return 0;
}
