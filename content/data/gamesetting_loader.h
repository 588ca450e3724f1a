#pragma once
// Reads the scene's tuning values (content/data/gamesetting.json) into a Gamesetting.
//
// The file is one JSON object keyed by field name ("_InitLife", ...); every field of Gamesetting must be present.
// Each field's type and check come from the table in game/data/gamesetting_values.h. A field that is missing,
// of the wrong type or fails its check (range, list length, ascending thresholds, allowed prices) keeps its
// default and gives one error "<file>: <field>: <what>"; the other fields still load. An unknown
// key is an error too (it is usually a misspelt field). Every error is also logged as a warning.
#include <string>
#include <string_view>
#include <vector>

namespace game {
class Gamesetting;
}

namespace content {

// Returns the errors; empty when every field loaded.
std::vector<std::string> loadGamesetting(const std::string& path, game::Gamesetting& g);
// The same, with the errors joined by newlines into `error`; returns true when there were none.
bool loadGamesetting(const std::string& path, game::Gamesetting& g, std::string& error);
// From text already in memory; `source` names it in the errors.
std::vector<std::string> loadGamesettingText(std::string_view text, const std::string& source, game::Gamesetting& g);
// The same without logging: the caller logs the errors it gets back.
std::vector<std::string> checkGamesettingText(std::string_view text, const std::string& source, game::Gamesetting& g);

}  // namespace content
