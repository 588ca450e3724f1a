/*
 * Turns the stage file's text into a StageTable, gathering all problems it can find in one pass
 * instead of stopping at the first. The text is parsed, the "areas" array is checked, and each
 * entry is read by its own EntryReader, which appends to the table's shared error list. Entries
 * are collected in a local list that moves into the table when that error list is still empty at
 * the end, so a caller gets the whole list or none of it. Warnings do not hold the list back.
 */
#include "content/data/stage_table_loader.h"

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "content/data/json_text.h"

namespace content {
namespace {

using Param = game::StageObjectManager::StargeParameter;

// Reads one area entry field by field. It holds references to the entry and the error list, so
// both must outlive it. A read that fails leaves its output untouched and adds one error.
class EntryReader {
 public:
  EntryReader(const nlohmann::json& j, std::string where, std::vector<std::string>& errors)
      : j_(j), where_(std::move(where)), errors_(errors) {}

  // Returns false in every case, so that a reader can report and give up in one statement.
  bool fail(const std::string& field, const std::string& what) {
    errors_.push_back(where_ + "field \"" + field + "\" " + what);
    return false;
  }
  // The name is noted before the lookup, because unknownKeys() compares the entry's keys with
  // these names. The contains() test must come first: operator[] on a const json object is
  // undefined for a key that is absent.
  const nlohmann::json* field(const char* name) {
    seen_.insert(name);
    if (!j_.contains(name)) {
      fail(name, "is missing");
      return nullptr;
    }
    return &j_[name];
  }
  bool integer(const char* name, int lo, int hi, int& out) {
    const nlohmann::json* v = field(name);
    if (!v) return false;
    // The type test comes first because get() throws on a text or an object. A value written as
    // 3.0 is stored as a float and is refused here.
    if (!v->is_number_integer() || v->get<long long>() < lo || v->get<long long>() > hi)
      return fail(name, "must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
    out = v->get<int>();
    return true;
  }
  // Every number has a top as well: these sizes, gaps and speeds end up in the physics, where a huge or
  // non-finite value trips an assertion that ends the program.
  bool number(const char* name, float lo, float hi, float& out) {
    const nlohmann::json* v = field(name);
    if (!v) return false;
    // Anything that is not a number becomes a NaN, so the single test below refuses it together
    // with the NaN that parseJsonText() puts in place of an overflowing number.
    const double d = v->is_number() ? v->get<double>() : std::nan("");
    // Compared as doubles, before narrowing: 0.01f widens to slightly less than 0.01, so an
    // authored 0.01 passes a lower bound of 0.01f.
    if (!std::isfinite(d) || d < lo || d > hi) {
      std::ostringstream s;
      s << "must be a number from " << lo << " to " << hi;
      return fail(name, s.str());
    }
    out = float(d);
    return true;
  }
  bool text(const char* name, std::string& out) {
    const nlohmann::json* v = field(name);
    if (!v) return false;
    if (!v->is_string() || v->get<std::string>().empty()) return fail(name, "must be a non-empty text");
    out = v->get<std::string>();
    return true;
  }
  // Must run after all the reads, since a field not yet asked for would count as unknown.
  void unknownKeys() {
    for (auto it = j_.begin(); it != j_.end(); ++it)
      if (!seen_.count(it.key())) fail(it.key(), "is not a field of an area");
  }
  // max must not be below min (both already read).
  void range(const char* maxName, float min, float max) {
    if (max < min) fail(maxName, "must not be below its minimum");
  }

 private:
  const nlohmann::json& j_;
  std::string where_;
  std::vector<std::string>& errors_;
  std::set<std::string> seen_;
};

void readArea(const nlohmann::json& j, const std::string& where, std::vector<std::string>& errors, Param& p) {
  if (!j.is_object()) {
    errors.push_back(where + "must be an object of area fields");
    return;
  }
  EntryReader r(j, where, errors);
  r.integer("ObjectCount", 1, 1000, p.ObjectCount);
  const bool smin = r.number("ObjectScaleMin", 0.01f, 10, p.ObjectScaleMin);
  // The read stands left of && so that a bad maximum is reported even when the minimum failed; the
  // two are compared when both are good.
  if (r.number("ObjectScaleMax", 0.01f, 10, p.ObjectScaleMax) && smin)
    r.range("ObjectScaleMax", p.ObjectScaleMin, p.ObjectScaleMax);
  r.number("ObjectDistMin", 0, 100, p.ObjectDistMin);
  r.number("ObjectDistMax", 0, 100, p.ObjectDistMax);
  r.number("ObjectPosXMax", -1000, 7, p.ObjectPosXMax);
  const bool tmin = r.number("MeteorTimeMin", -1000, 3600, p.MeteorTimeMin);
  // The order is checked for a positive minimum alone: 10 with 5 is an error, while -1 with -5
  // passes.
  if (r.number("MeteorTimeMax", -1000, 3600, p.MeteorTimeMax) && tmin && p.MeteorTimeMin > 0)
    r.range("MeteorTimeMax", p.MeteorTimeMin, p.MeteorTimeMax);
  const bool vmin = r.number("MeteorSpdMin", 0, 2, p.MeteorSpdMin);
  if (r.number("MeteorSpdMax", 0, 2, p.MeteorSpdMax) && vmin) r.range("MeteorSpdMax", p.MeteorSpdMin, p.MeteorSpdMax);
  const bool zmin = r.number("MeteorSizeMin", 0, 10, p.MeteorSizeMin);
  if (r.number("MeteorSizeMax", 0, 10, p.MeteorSizeMax) && zmin)
    r.range("MeteorSizeMax", p.MeteorSizeMin, p.MeteorSizeMax);
  r.integer("Coin", 0, 100, p.Coin);
  r.text("BGName", p.BGName);
  r.text("BGTexName", p.BGTexName);
  r.unknownKeys();
}

}  // namespace

StageTable loadStageTableText(std::string_view text, const std::string& source) {
  StageTable t;
  nlohmann::json doc;
  if (std::string e; !parseJsonText(text, doc, e)) {
    t.errors.push_back(source + ": not valid JSON: " + e);
    return t;
  }
  if (!doc.is_object() || !doc.contains("areas") || !doc["areas"].is_array()) {
    t.errors.push_back(source + ": field \"areas\" must be an array of areas");
    return t;
  }
  const auto& list = doc["areas"];
  // A short list does not end the load, so the entries that are there still get their own errors.
  if (list.size() < size_t(game::StageObjectManager::PARAM_NUM))
    t.errors.push_back(source + ": field \"areas\" holds " + std::to_string(list.size()) + " areas; the stages need " +
                       std::to_string(game::StageObjectManager::PARAM_NUM));
  // Numbers count from 0: with 145 areas needed and 147 given, the warning names areas 145 to 146.
  if (list.size() > size_t(game::StageObjectManager::PARAM_NUM))
    t.warnings.push_back(source + ": areas " + std::to_string(game::StageObjectManager::PARAM_NUM) + " to " +
                         std::to_string(list.size() - 1) + " are never played: the game has " +
                         std::to_string(game::StageObjectManager::PARAM_NUM) +
                         " areas (the opening one and four for each normal and hard stage)");
  std::vector<Param> areas(list.size());
  for (size_t i = 0; i < list.size(); ++i)
    readArea(list[i], source + ": area " + std::to_string(i) + ": ", t.errors, areas[i]);
  // Readings from a faulty list are dropped here, including those of its good entries.
  if (t.ok()) t.areas = std::move(areas);
  return t;
}

// The path is used to open the file and nothing else; messages carry `source`.
StageTable loadStageTable(const std::string& path, const std::string& source) {
  std::ifstream in(path);
  if (!in) {
    StageTable t;
    t.errors.push_back(source + ": cannot be read");
    return t;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return loadStageTableText(ss.str(), source);
}

}  // namespace content
