#include "engine/core/log.h"

#include <cstdio>

namespace eng::log {
namespace {
bool gEnabled = false;  // off until the game or --log asks: a normal start prints nothing
bool gForced = false;
}  // namespace

void setEnabled(bool on) { gEnabled = on; }
bool enabled() { return gEnabled || gForced; }
void setForced(bool on) { gForced = on; }
void info(std::string_view t) {
  if (enabled()) std::fprintf(stderr, "[log] %.*s\n", int(t.size()), t.data());
}
void error(std::string_view t) {
  if (enabled()) std::fprintf(stderr, "[error] %.*s\n", int(t.size()), t.data());
}
void warn(std::string_view t) { std::fprintf(stderr, "[warning] %.*s\n", int(t.size()), t.data()); }

}  // namespace eng::log
