#pragma once
// Reads the stage generator's area list (content/data/stages.json).
//
// The file is one JSON object whose "areas" array holds one object per area, indexed as the generator expects:
// entry 0 opens normal stage 1, then four entries per normal stage and four per hard stage, so at least 145.
// Every entry must carry every field with a sensible value; an unknown key is an error too (usually a misspelt
// field). Each error reads "<file>: area <n>: field \"<name>\" <what>". A list with any error is refused as a
// whole, because the stage order is fixed by entry numbers and dropping one entry would shift all the others.
#include <string>
#include <string_view>
#include <vector>

#include "game/stage/stage_object_manager.h"

namespace content {

struct StageTable {
  std::vector<game::StageObjectManager::StargeParameter> areas;  // empty when there were errors
  std::vector<std::string> errors;
  std::vector<std::string> warnings;  // the table is used, but part of it will never play
  bool ok() const { return errors.empty(); }
};

StageTable loadStageTable(const std::string& path, const std::string& source);
StageTable loadStageTableText(std::string_view text, const std::string& source);

}  // namespace content
