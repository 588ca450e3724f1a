/*
 * Fills a Gamesetting from JSON, field by field, and collects every problem as a message instead
 * of stopping at the first. fields() holds one row per setting; a row picks a read() overload by
 * the value's type and a check() overload by its rule, and stores the value only when both return
 * an empty string. checkGamesettingText walks that table, loadGamesettingText adds logging, and
 * the path versions read the file first. A bad field keeps its old value while the good ones
 * around it still load.
 */
#include "content/data/gamesetting_loader.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <set>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "content/data/json_text.h"
#include "engine/core/log.h"
#include "game/data/gamesetting.h"
#include "game/data/save_data.h"
#include "game/life/life.h"

namespace content {

namespace {

using game::Gamesetting;
namespace setting = game::setting;
using nlohmann::json;

// ---- value readers: "" on success, else what is wrong ----

std::string read(const json& j, float& out) {
  if (!j.is_number()) return "expected a number";
  const float v = j.get<float>();
  // A number too large for a float, such as 1e40, turns infinite in the conversion and is refused
  // here.
  if (!std::isfinite(v)) return "number out of range";
  out = v;
  return {};
}

std::string read(const json& j, std::int64_t& out) {
  // A number written with a fraction is refused even when it is whole, such as 3.0.
  if (!j.is_number_integer()) return "expected an integer";
  // The library keeps large positive integers as unsigned; 9223372036854775808 would turn negative
  // in the signed conversion below.
  if (j.is_number_unsigned() && j.get<std::uint64_t>() > std::uint64_t(INT64_MAX)) return "integer out of range";
  out = j.get<std::int64_t>();
  return {};
}

std::string read(const json& j, int& out) {
  // Read at 64 bits first, so 3000000000 is reported as out of range instead of being cut to a
  // wrong int.
  std::int64_t v = 0;
  if (std::string e = read(j, v); !e.empty()) return e;
  if (v < INT_MIN || v > INT_MAX) return "integer out of range";
  out = int(v);
  return {};
}

std::string read(const json& j, bool& out) {
  if (!j.is_boolean()) return "expected true or false";
  out = j.get<bool>();
  return {};
}

std::string read(const json& j, std::string& out) {
  if (!j.is_string()) return "expected a string";
  out = j.get<std::string>();
  return {};
}

// Sound effects are authored by their number in SoundManager::SE (game::SoundSE).
std::string read(const json& j, game::SoundSE& out) {
  int v = 0;
  if (std::string e = read(j, v); !e.empty()) return e;
  // NONE is itself accepted and serves as the upper bound, so it must stay the highest number in
  // the enum.
  const int last = int(game::SoundSE::NONE);
  if (v < 0 || v > last) return "expected a sound effect number from 0 to " + std::to_string(last);
  out = game::SoundSE(v);
  return {};
}

// May leave out partly filled on failure, so callers pass a local array and copy it only on
// success.
std::string readNumbers(const json& j, float* out, std::size_t n) {
  const std::string shape = "expected an array of " + std::to_string(n) + " numbers";
  if (!j.is_array() || j.size() != n) return shape;
  for (std::size_t i = 0; i < n; ++i)
    if (!read(j[i], out[i]).empty()) return shape;
  return {};
}

std::string read(const json& j, eng::Color& out) {
  float v[4];
  if (std::string e = readNumbers(j, v, 4); !e.empty()) return e + " (r, g, b, a)";
  out = {v[0], v[1], v[2], v[3]};
  return {};
}

std::string read(const json& j, eng::Vec2& out) {
  float v[2];
  if (std::string e = readNumbers(j, v, 2); !e.empty()) return e + " (x, y)";
  out = {v[0], v[1]};
  return {};
}

// The reader for T must be declared above this template; argument lookup does not search this
// namespace when it is instantiated.
template <class T>
std::string read(const json& j, std::vector<T>& out) {
  if (!j.is_array()) return "expected an array";
  std::vector<T> v(j.size());
  for (std::size_t i = 0; i < j.size(); ++i) {
    // Read into a separate T, because an element of vector<bool> cannot bind to a bool reference.
    T x{};
    if (std::string e = read(j[i], x); !e.empty()) return "entry " + std::to_string(i) + ": " + e;
    v[i] = x;
  }
  out = std::move(v);
  return {};
}

// ---- the checks on top of the type (game::setting): "" when the value passes ----

template <class T>
std::string number(T v) {
  // %g gives "0.5" where to_string would give "0.500000".
  if constexpr (std::is_floating_point_v<T>) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", double(v));
    return buf;
  } else {
    return std::to_string(v);
  }
}

// contains() decides; the rest only words the message. A closed upper bound at the type's maximum
// counts as no upper limit. An open 0 with a closed 1 reads "must be greater than 0 and at most
// 1"; closed at both ends, it reads "must be from 0 to 1".
template <class T>
std::string check(const setting::Range<T>& r, const T& v) {
  if (r.contains(v)) return {};
  const bool noTop = !r.hiOpen && r.hi == std::numeric_limits<T>::max();
  const std::string lo = (r.loOpen ? "greater than " : "at least ") + number(r.lo);
  if (noTop) return "must be " + lo;
  if (!r.loOpen && !r.hiOpen) return "must be from " + number(r.lo) + " to " + number(r.hi);
  return "must be " + lo + " and " + (r.hiOpen ? "below " : "at most ") + number(r.hi);
}

template <class T>
std::string check(setting::Any, const T&) {
  return {};
}

template <class T>
std::string check(setting::Length rule, const std::vector<T>& v) {
  if (v.size() == rule.count) return {};
  return "expected " + std::to_string(rule.count) + " entries, found " + std::to_string(v.size());
}

// Strictly rising: 10, 20, 20 fails at entry 2, as entries are numbered from 0.
std::string check(setting::Ascending rule, const std::vector<int>& v) {
  if (v.size() < rule.atLeast)
    return "expected at least " + std::to_string(rule.atLeast) + " entries, found " + std::to_string(v.size());
  for (std::size_t i = 1; i < v.size(); ++i)
    if (v[i] <= v[i - 1]) return "entry " + std::to_string(i) + " must be larger than the one before";
  return {};
}

std::string check(setting::Amounts rule, const std::vector<int>& v) {
  // The count is checked first, so a list of the wrong length gets that message even if it also
  // holds negatives. Zero is allowed.
  if (std::string e = check(setting::Length{rule.count}, v); !e.empty()) return e;
  for (std::size_t i = 0; i < v.size(); ++i)
    if (v[i] < 0) return "entry " + std::to_string(i) + " must not be negative";
  return {};
}

std::string check(setting::ContinuePrices, const std::vector<int>& v) {
  // Needs its own test, since the loop below would pass an empty list. Order and repeats are not
  // restricted.
  if (v.empty()) return "expected at least 1 entry, found 0";
  for (std::size_t i = 0; i < v.size(); ++i)
    if (v[i] != 20 && v[i] != 30 && v[i] != 50) return "entry " + std::to_string(i) + " must be 20, 30 or 50";
  return {};
}

std::string check(setting::DecimalText, const std::string& s) {
  // The parsed number is dropped; the setting itself stays a string.
  std::int64_t v = 0;
  return game::parseDecimalInt64(s, v) ? std::string() : std::string("expected a decimal integer in the string");
}

std::string check(setting::UnitRegion, const eng::Vec2& v) {
  return v.x > 0 && v.x <= 1 && v.y > 0 && v.y <= 1 ? std::string() : std::string("both parts must lie in (0, 1]");
}

// ---- the field table, one row per value of gamesetting_values.h ----

struct Field {
  const char* name;
  // Returns an empty string on success, else the reason, in which case the Gamesetting is
  // untouched.
  std::function<std::string(const json&, Gamesetting&)> load;
};

// Every read() and check() overload a row needs must stand above this point. The value is built in
// a local and moved into the member last, so a failure cannot leave it half written.
template <class T, class Check>
Field field(const char* name, T Gamesetting::*member, Check rule) {
  return {name, [member, rule](const json& j, Gamesetting& g) {
            T v{};
            if (std::string e = read(j, v); !e.empty()) return e;
            if (std::string e = check(rule, v); !e.empty()) return e;
            g.*member = std::move(v);
            return std::string();
          }};
}

const std::vector<Field>& fields() {
  using namespace game::setting;
  // Stops the build if the number of life limit steps and the game's own maximum drift apart.
  static_assert(kLifeLimitSteps == std::size_t(game::Life::MAX_UP_COUNT));
// The JSON key and the member share one spelling: a Name of Foo gives the key "_Foo" and the
// member _Foo. Default is not used here, so a missing key keeps whatever the object already holds.
#define GAMESETTING_LOADER_ROW(Type, Name, Default, Check) field<Type>("_" #Name, &Gamesetting::_##Name, Check),
  static const std::vector<Field> kFields = {GAMESETTING_VALUES(GAMESETTING_LOADER_ROW, GAMESETTING_LOADER_ROW)};
#undef GAMESETTING_LOADER_ROW
  return kFields;
}

}  // namespace

std::vector<std::string> loadGamesettingText(std::string_view text, const std::string& source, Gamesetting& g) {
  std::vector<std::string> errors = checkGamesettingText(text, source, g);
  for (const std::string& e : errors) eng::log::warn(e);
  return errors;
}

// Despite its name this also writes: each field that passes is stored in g. It differs from
// loadGamesettingText only in not logging.
std::vector<std::string> checkGamesettingText(std::string_view text, const std::string& source, Gamesetting& g) {
  std::vector<std::string> errors;
  auto fail = [&](const std::string& what) { errors.push_back(source + ": " + what); };

  json root;
  if (std::string e; !parseJsonText(text, root, e)) {
    fail("not valid JSON (" + e + "); every tuning value keeps its default");
    return errors;
  }
  if (!root.is_object()) {
    fail("expected a JSON object of fields; every tuning value keeps its default");
    return errors;
  }

  std::set<std::string, std::less<>> known;
  for (const Field& f : fields()) {
    // Noted before the lookup, so the set covers the whole table whether or not the key is
    // present.
    known.insert(f.name);
    auto it = root.find(f.name);
    if (it == root.end()) {
      fail(std::string(f.name) + ": missing; the field is left unchanged");
      continue;
    }
    if (std::string e = f.load(*it, g); !e.empty())
      fail(std::string(f.name) + ": " + e + "; the field is left unchanged");
  }
  // A misspelled key therefore gives two messages: the right name is missing and the wrong one is
  // unknown.
  for (auto it = root.begin(); it != root.end(); ++it)
    if (!known.count(it.key())) fail(it.key() + ": unknown field, ignored");
  return errors;
}

std::vector<std::string> loadGamesetting(const std::string& path, Gamesetting& g) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    const std::string e = path + ": cannot be read; every tuning value keeps its default";
    eng::log::warn(e);
    return {e};
  }
  // The extra parentheses around the first argument keep this from being parsed as a function
  // declaration.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return loadGamesettingText(text, path, g);
}

// Joins the messages with line breaks; they have already been logged by the call below. False does
// not mean nothing was loaded: one unknown key is enough, even when every setting was stored.
bool loadGamesetting(const std::string& path, Gamesetting& g, std::string& error) {
  const std::vector<std::string> errors = loadGamesetting(path, g);
  error.clear();
  for (const std::string& e : errors) {
    if (!error.empty()) error += '\n';
    error += e;
  }
  return errors.empty();
}

}  // namespace content
