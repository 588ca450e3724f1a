#pragma once
// Every sound file the game loads, by file name (without ".wav"), and how to make it.
#include <functional>
#include <string>
#include <vector>

#include "assets/sound/synth.h"

namespace snd {

struct Rendered {
  Stereo sound{0, false};
  int channels = 2;
};

struct SoundDef {
  std::string name;
  std::function<Rendered()> make;
};

std::vector<SoundDef> musicCatalog();   // loops and jingles (stereo)
std::vector<SoundDef> effectCatalog();  // short effects (mono)

}  // namespace snd
