#pragma once
// Command line of the game program.
#include <cstdint>

#include <optional>
#include <string>
#include <vector>
#include "engine/core/calendar.h"

namespace app {

struct Screenshot {
  long long frame;
  std::string path;
};

struct Options {
  bool headless = false;
  long long frames = -1;  // -1: run until the window closes (headless needs --frames)
  std::uint64_t seed = 1;
  bool seedGiven = false;
  std::string saveDir;
  std::string inputFile;
  std::string recordFile;
  std::string traceFile;
  bool report = false;
  bool log = false;
  bool help = false;
  bool autoplay = false;
  bool demo = false;               // the engine demo scene instead of the game
  bool gpu = false;                // the window draws through SDL's accelerated renderer
  bool timing = false;             // a window run prints when its first picture came and its frame times
  std::string platform = "other";  // android | ios | other
  std::vector<Screenshot> screenshots;
  std::optional<eng::DateTime> now;  // --now: where the game's calendar starts
  int width = 540, height = 960;
};

// Parses argv. On a bad flag returns std::nullopt and sets `error` to one clear line.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);
std::string helpText();

}  // namespace app
