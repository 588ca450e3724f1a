#include "engine/input/input.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace eng {

bool PointerScript::parse(const std::string& text, std::string& error) {
  changes_.clear();
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  long long last = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    std::istringstream ls(line);
    long long frame;
    int pressed;
    float x, y;
    std::string rest;
    if (!(ls >> frame >> pressed >> x >> y) || (ls >> rest) || (pressed != 0 && pressed != 1) || frame < 1 ||
        frame < last) {
      error = "line " + std::to_string(lineNo) + ": expected '<frame> <0|1> <x> <y>' with non-decreasing frames";
      changes_.clear();
      return false;
    }
    last = frame;
    changes_.push_back({frame, {pressed == 1, {x, y}}});
  }
  return true;
}

bool PointerScript::load(const std::string& path, std::string& error) {
  std::ifstream f(path);
  if (!f) {
    error = "cannot read " + path;
    return false;
  }
  std::stringstream ss;
  ss << f.rdbuf();
  if (!parse(ss.str(), error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

std::string PointerScript::serialize() const {
  std::string out = "# frame pressed x y\n";
  char buf[96];
  for (auto& c : changes_) {
    std::snprintf(buf, sizeof buf, "%lld %d %.2f %.2f\n", c.frame, c.sample.pressed ? 1 : 0, double(c.sample.position.x),
                  double(c.sample.position.y));
    out += buf;
  }
  return out;
}

bool PointerScript::save(const std::string& path) const {
  std::ofstream f(path);
  if (!f) return false;
  f << serialize();
  return bool(f);
}

void PointerScript::record(long long frame, const PointerSample& s) {
  // Positions are written with two decimals; store what a replay will read back.
  PointerSample r = s;
  r.position.x = float(int(s.position.x * 100.f + (s.position.x >= 0 ? 0.5f : -0.5f))) / 100.f;
  r.position.y = float(int(s.position.y * 100.f + (s.position.y >= 0 ? 0.5f : -0.5f))) / 100.f;
  if (!changes_.empty() && changes_.back().sample == r) return;
  if (changes_.empty() && !r.pressed) {
    // Nothing to say yet: a script starts released.
  }
  changes_.push_back({frame, r});
}

PointerSample PointerScript::sampleAt(long long frame) const {
  PointerSample s;
  for (auto& c : changes_) {
    if (c.frame > frame) break;
    s = c.sample;
  }
  return s;
}

}  // namespace eng
