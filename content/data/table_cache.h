#pragma once
// The data tables as scene builds read them. A build reuses the parse of the previous build while the file is
// unchanged, so a scene load costs a look at the file's stamp (or, for a file written moments ago, a read and a
// compare of its bytes) instead of a JSON parse and the checks. Errors are kept with the parse and logged again
// at every use, as a fresh load would.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/data/stage_table_loader.h"

namespace game {
class Gamesetting;
}

namespace content {

// The JSON document of the file at `path`; null with `error` set to "cannot be read" or "not valid JSON: <why>"
// (without the file name) otherwise.
const nlohmann::json* cachedJson(const std::string& path, std::string& error);
// The same, with `version` set to a number (never 0) that changes whenever the document is parsed again, so that
// a caller may keep what it works out from one parse.
const nlohmann::json* cachedJson(const std::string& path, std::string& error, std::uint64_t& version);

// The area list of the file at `path` (`source` names it in the errors); "cannot be read" when it cannot.
const StageTable& cachedStageTable(const std::string& path, const std::string& source);

// As loadGamesetting(path, g), for a Gamesetting that still holds its defaults.
std::vector<std::string> loadGamesettingCached(const std::string& path, game::Gamesetting& g);
// Parses the tuning values ahead, silently: their errors are logged when a scene build uses them.
void primeGamesetting(const std::string& path);

// For tests: the wall clock (nanoseconds since 1970) by which a file counts as left alone; null for the real one.
void setTableClock(long long (*nowNanos)());

}  // namespace content
