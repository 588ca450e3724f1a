// The stage table: the game's own file loads whole and in generator order; a bad entry is refused with an
// error that names the file, the entry and the field.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "content/data/stage_table_loader.h"
#include "engine/core/engine.h"

namespace {

using content::loadStageTable;
using content::loadStageTableText;

// The folder the built game reads its data from.
std::string resourceDir() {
  // The engine is built only to be asked for its data root and dies on return; the path is
  // returned as a string by value, so it outlives the engine.
  eng::Engine e;
  return e.resources().root();
}

// A valid entry in which every minimum is at or below its maximum. Tests change one field of it,
// so an error that follows comes from that change.
nlohmann::json goodArea() {
  return {{"ObjectCount", 6},    {"ObjectScaleMin", 0.7}, {"ObjectScaleMax", 1.1}, {"ObjectDistMin", 2.5},
          {"ObjectDistMax", 3},  {"ObjectPosXMax", 0},    {"MeteorTimeMin", 4},    {"MeteorTimeMax", 8},
          {"MeteorSpdMin", 0.1}, {"MeteorSpdMax", 0.2},   {"MeteorSizeMin", 0.5},  {"MeteorSizeMax", 1},
          {"Coin", 25},          {"BGName", "1a"},        {"BGTexName", "BG01"}};
}

nlohmann::json goodTable() {
  nlohmann::json areas = nlohmann::json::array();
  // 145 is the smallest full table: entry 0, then 18 normal stages and 18 hard stages of 4 areas
  // each, 1 + 72 + 72.
  for (int i = 0; i < 145; ++i) areas.push_back(goodArea());
  return {{"areas", areas}};
}

TEST(StageTable, TheGamesFileHoldsEveryStageInOrder) {
  const auto t = loadStageTable(resourceDir() + "/data/stages.json", "data/stages.json");
  // The message is built only when the check fails, so front() is not called on an empty list.
  ASSERT_TRUE(t.ok()) << t.errors.front();
  // This must stop the test, because the loops below index up to 73 + 4 * 17 + 3 = 144. A longer
  // table is allowed.
  ASSERT_GE(t.areas.size(), 145u);
  const char* names[18] = {"1a", "2a",  "3a",  "4a",  "m1a", "5a",  "6a",  "7a",  "8a",
                           "9a", "c1a", "10a", "11a", "12a", "13a", "14a", "m2a", "15a"};
  EXPECT_EQ(t.areas[0].BGName, "1a");
  std::set<std::string> sets;
  for (int k = 0; k < 18; ++k)
    for (int a = 0; a < 4; ++a) {
      // Normal stages start at entry 1 and hard ones at 73. For k = 4 and a = 0 this reads entry
      // 17, "m1a", and the next line entry 89, "m1aHD".
      EXPECT_EQ(t.areas[size_t(1 + 4 * k + a)].BGName, names[k]) << "normal stage " << k + 1;
      EXPECT_EQ(t.areas[size_t(73 + 4 * k + a)].BGName, std::string(names[k]) + "HD") << "hard stage " << k + 1;
      sets.insert(t.areas[size_t(1 + 4 * k + a)].BGTexName);
    }
  EXPECT_GE(sets.size(), 4u) << "the backgrounds change along the way";
}

TEST(StageTable, ABadEntryIsRefusedNamingFileEntryAndField) {
  struct Case {
    const char* what;
    int entry;
    const char* field;
    nlohmann::json value;  // null: remove the field
    const char* message;
  };
  // Each case breaks one rule against goodArea: a scale maximum of 0.5 falls below the minimum
  // 0.7, and a time maximum of 2 below 4. The misspelt field is added beside the correct one, so
  // nothing is missing as well.
  const std::vector<Case> cases = {
      {"missing", 12, "ObjectCount", nullptr, "is missing"},
      {"zero objects", 3, "ObjectCount", 0, "whole number from 1"},
      {"text for a number", 40, "ObjectDistMin", "far", "must be a number"},
      {"coin above 100", 144, "Coin", 101, "from 0 to 100"},
      {"max below min", 7, "ObjectScaleMax", 0.5, "below its minimum"},
      {"meteor range upside down", 80, "MeteorTimeMax", 2, "below its minimum"},
      {"empty folder name", 0, "BGName", "", "non-empty text"},
      {"misspelt field", 99, "ObjectCont", 3, "is not a field"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nlohmann::json doc = goodTable();
    nlohmann::json& area = doc["areas"][size_t(c.entry)];
    // A nullptr in the case becomes JSON null and means erase. Assigning it would leave the key
    // present with a null value.
    if (c.value.is_null()) area.erase(c.field);
    else area[c.field] = c.value;
    const auto t = loadStageTableText(doc.dump(), "data/stages.json");
    // One fault must give one error, without follow-up errors; the assert also guards front()
    // below.
    ASSERT_EQ(t.errors.size(), 1u);
    const std::string& err = t.errors.front();
    // The colon after the number makes the match exact, so an error for area 144 cannot pass for
    // area 14.
    EXPECT_NE(err.find("data/stages.json: area " + std::to_string(c.entry) + ": "), std::string::npos) << err;
    EXPECT_NE(err.find(std::string("\"") + c.field + "\""), std::string::npos) << err;
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    EXPECT_TRUE(t.areas.empty()) << "the whole list is refused: entry numbers fix the stage order";
  }
  // A meteor-free area may leave its interval at 0 with any maximum.
  nlohmann::json doc = goodTable();
  doc["areas"][5]["MeteorTimeMin"] = 0;
  doc["areas"][5]["MeteorTimeMax"] = 0;
  EXPECT_TRUE(loadStageTableText(doc.dump(), "x").ok());
}

TEST(StageTable, AreasBeyondTheLastHardStageAreUsedButNamedAsNeverPlayed) {
  auto t = loadStageTableText(goodTable().dump(), "data/stages.json");
  EXPECT_TRUE(t.warnings.empty());
  nlohmann::json doc = goodTable();
  doc["areas"].push_back(goodArea());
  doc["areas"].push_back(goodArea());
  t = loadStageTableText(doc.dump(), "data/stages.json");
  ASSERT_TRUE(t.ok());
  EXPECT_EQ(t.areas.size(), 147u);
  // The two extra entries share a single warning that gives their range, and the load still
  // succeeds.
  ASSERT_EQ(t.warnings.size(), 1u);
  EXPECT_NE(t.warnings.front().find("data/stages.json: areas 145 to 146 are never played"), std::string::npos)
      << t.warnings.front();
}

TEST(StageTable, AShortOrBrokenFileIsRefused) {
  nlohmann::json doc = goodTable();
  // Removing the last index, 144, leaves 144 entries, one short of the full table.
  doc["areas"].erase(144);
  auto t = loadStageTableText(doc.dump(), "data/stages.json");
  ASSERT_FALSE(t.ok());
  EXPECT_NE(t.errors.front().find("144 areas"), std::string::npos) << t.errors.front();
  // Three ways to fail before any entry is checked: JSON cut off in the middle, valid JSON without
  // the "areas" key, and a path that cannot be opened.
  EXPECT_FALSE(loadStageTableText("{\"areas\": [", "data/stages.json").ok());
  EXPECT_FALSE(loadStageTableText("{\"area\": []}", "data/stages.json").ok());
  EXPECT_FALSE(loadStageTable("/nonexistent/stages.json", "data/stages.json").ok());
}

}  // namespace
