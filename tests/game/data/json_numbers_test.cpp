// A number the JSON library cannot hold (1e400) in a data table is one error for its field, not the end of the
// program, and the rest of the file still loads.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "content/data/gamesetting_loader.h"
#include "content/data/json_text.h"
#include "content/data/stage_table_loader.h"
#include "engine/core/engine.h"
#include "game/data/gamesetting.h"

namespace {

// Loads a data file as the game ships it, from the resource root of a throwaway engine. A missing
// file is a test failure through EXPECT, which doesn't stop the test: the caller then goes on with
// empty text.
std::string shippedText(const char* name) {
  eng::Engine e;
  std::ifstream in(e.resources().root() + "/data/" + name);
  EXPECT_TRUE(in.good()) << name;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the value after `"key":` (up to the next comma, bracket or brace) with `value`.
std::string withValue(std::string text, const std::string& key, const std::string& value) {
  // The quotes are part of the search, so a longer key that merely contains this one doesn't
  // match. Only the first occurrence counts.
  const size_t k = text.find("\"" + key + "\"");
  EXPECT_NE(k, std::string::npos) << key;
  const size_t from = text.find(':', k) + 1;
  // Works for plain scalars only: a string with a comma inside would be cut at that comma. For
  // example `"_MaxCoin": 999,` becomes `"_MaxCoin": 1e400,` with the comma kept.
  const size_t to = text.find_first_of(",}]", from);
  return text.replace(from, to - from, " " + value);
}

// Counts messages, not occurrences: a message that holds the needle twice still adds 1.
int lines(const std::vector<std::string>& errors, const std::string& needle) {
  int n = 0;
  for (const auto& e : errors) n += e.find(needle) != std::string::npos;
  return n;
}

TEST(JsonNumbers, AnOverflowInTheTuningFileFailsOnlyItsField) {
  const std::string base = shippedText("gamesetting.json");
  // All four lie beyond the largest double (about 1.8e308), in the spellings a JSON number allows:
  // signed, capital E with a plus, and many leading digits.
  for (const char* huge : {"1e400", "-1e400", "1E+999", "123456789e999"}) {
    game::Gamesetting g;
    const auto errors = content::loadGamesettingText(withValue(base, "_GravityScale", huge), "data/gamesetting.json",
                                                     g);
    // ASSERT, since errors[0] is read right after and must exist.
    ASSERT_EQ(errors.size(), 1u) << huge;
    EXPECT_NE(errors[0].find("data/gamesetting.json: _GravityScale:"), std::string::npos) << errors[0];
    EXPECT_EQ(g.GravityScale(), game::Gamesetting().GravityScale()) << "the field keeps its default";
    // The rest of the file still counts.
    game::Gamesetting ref;
    // The reference comes from the untouched text, which also proves that the shipped file has no
    // errors of its own to blur the count of one above.
    EXPECT_TRUE(content::loadGamesettingText(base, "x", ref).empty());
    EXPECT_EQ(g.CameraOffsetY(), ref.CameraOffsetY());
    EXPECT_EQ(g.MaxCoin(), ref.MaxCoin());
  }
  // Inside a list, and as an integer field.
  game::Gamesetting g;
  std::string text = withValue(base, "_MaxCoin", "1e400");
  const size_t list = text.find("\"_LimitLifeReleaseStartNum\"");
  const size_t open = text.find('[', list);
  // The inserted text ends in a comma, so the list stays valid JSON only because the shipped list
  // already has an element to follow it.
  text.insert(open + 1, "1e400, ");
  const auto errors = content::loadGamesettingText(text, "data/gamesetting.json", g);
  // One message for each bad field, so two faults in one file are both reported instead of the
  // first one ending the load.
  EXPECT_EQ(errors.size(), 2u);
  EXPECT_EQ(lines(errors, "_MaxCoin:"), 1);
  EXPECT_EQ(lines(errors, "_LimitLifeReleaseStartNum:"), 1);
}

TEST(JsonNumbers, AnOverflowInTheStageTableNamesItsAreaAndField) {
  // A complete, valid area, so that the fault planted below is the only thing the loader can
  // complain about.
  nlohmann::json area = {{"ObjectCount", 6},     {"ObjectScaleMin", 0.7}, {"ObjectScaleMax", 1.1},
                         {"ObjectDistMin", 2.5}, {"ObjectDistMax", 3},    {"ObjectPosXMax", 0},
                         {"MeteorTimeMin", 4},   {"MeteorTimeMax", 8},    {"MeteorSpdMin", 0.1},
                         {"MeteorSpdMax", 0.2},  {"MeteorSizeMin", 0.5},  {"MeteorSizeMax", 1},
                         {"Coin", 25},           {"BGName", "1a"},        {"BGTexName", "BG01"}};
  nlohmann::json doc = {{"areas", nlohmann::json::array()}};
  for (int i = 0; i < 145; ++i) doc["areas"].push_back(area);
  // The document can't carry 1e400 as a number, so a marker string is dumped first and then
  // swapped in the text. The 10 is the marker's eight letters plus its two quotes.
  doc["areas"][3]["ObjectScaleMax"] = "OVERFLOW";
  std::string text = doc.dump();
  text.replace(text.find("\"OVERFLOW\""), 10, "1e400");
  const auto t = content::loadStageTableText(text, "data/stages.json");
  ASSERT_EQ(t.errors.size(), 1u);
  // Areas are named by their zero-based index: areas[3] is "area 3".
  EXPECT_NE(t.errors[0].find("data/stages.json: area 3: field \"ObjectScaleMax\""), std::string::npos) << t.errors[0];

  // Finite but far beyond anything the field can place: refused as well.
  struct Case {
    const char* field;
    double value;
  } tooBig[] = {{"ObjectScaleMax", 1e30}, {"ObjectDistMin", 1e9}, {"MeteorSpdMax", 50}, {"MeteorSizeMax", 1e6}};
  for (const Case& c : tooBig) {
    nlohmann::json d = doc;
    // The copy still holds the marker string in area 3. It gets a valid number again, which leaves
    // area 5 with the only error.
    d["areas"][3]["ObjectScaleMax"] = 1.1;
    d["areas"][5][c.field] = c.value;
    const auto r = content::loadStageTableText(d.dump(), "data/stages.json");
    ASSERT_EQ(r.errors.size(), 1u) << c.field;
    EXPECT_NE(r.errors[0].find(std::string("area 5: field \"") + c.field), std::string::npos) << r.errors[0];
  }
}

TEST(JsonNumbers, OnlyNumbersOutsideStringsAreTouched) {
  nlohmann::json j;
  std::string err;
  // The second key contains an escaped quote followed by 1e400. A scan that took that quote for
  // the end of the string would change the key.
  ASSERT_TRUE(content::parseJsonText(R"({"a": "1e400", "b\"1e400": [1e-400, 2, -0.5e3], "c": 1e400})", j, err)) << err;
  EXPECT_EQ(j["a"], "1e400");
  EXPECT_EQ(j["b\"1e400"][0].get<double>(), 0.0);  // too small is just zero
  EXPECT_EQ(j["b\"1e400"][2].get<double>(), -500.0);
  EXPECT_TRUE(j["c"].is_number_float());
  // The overflow parses as a float NaN instead of failing the text, so the document stays usable
  // and the bad number can still be told from a real one.
  EXPECT_TRUE(std::isnan(j["c"].get<double>()));
  // Tolerating huge numbers must not hide real syntax errors: the unclosed list still fails and
  // fills err.
  EXPECT_FALSE(content::parseJsonText("{\"a\": [1e400", j, err));
  EXPECT_FALSE(err.empty());
}

}  // namespace
