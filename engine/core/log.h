#pragma once
// Two channels:
//  - the game log, which the game switches off at start-up (diagnostics only; `--log` keeps it on);
//  - warnings about bad outside input (save file, data tables, flags), which always reach stderr.
#include <string_view>

namespace eng::log {

void setEnabled(bool on);  // the game's switch
bool enabled();
void setForced(bool on);  // --log: the game's switch can no longer silence the log
void info(std::string_view text);
void error(std::string_view text);
void warn(std::string_view text);  // always printed

}  // namespace eng::log
