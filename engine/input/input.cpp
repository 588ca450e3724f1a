/*
 * Reads, writes and replays a text script of pointer changes, and fits positions into the picture.
 * load() reads a whole file and hands it to parse(), which rebuilds the change list line by line
 * and empties it again at the first bad line. record() builds the same list from live samples,
 * serialize() turns it into text, and sampleAt() looks a frame up in it. Call setPicture() before
 * parsing or recording, since positions are fitted to the size set at that moment.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string_view>

namespace eng {
namespace {

std::string_view trim(std::string_view s) {
  // Counting '\r' as blank lets files with CRLF line ends parse.
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string_view::npos) return {};
  const size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// Splits at blanks; a '#' ends the fields.
std::vector<std::string_view> fields(std::string_view line) {
  // The views point into the caller's line and are valid only as long as its text is.
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    // A '#' needs no blank before it: "12 1 5 6#x" gives four fields.
    if (i >= line.size() || line[i] == '#') break;
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r' && line[j] != '#') ++j;
    out.push_back(line.substr(i, j - i));
    i = j;
  }
  return out;
}

// The whole text must be the number: "12x" fails because the parse stops early, "+5" because
// from_chars takes no plus sign, and a value too large for T through the error code.
template <class T>
bool number(std::string_view s, T& out) {
  if (s.empty()) return false;
  const char* end = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc{} && ptr == end;
}

// A float in plain decimal (an optional sign, digits, a point, an exponent): no "inf", no "nan", nothing beyond
// the range of a float.
bool position(std::string_view s, float& out) {
  if (s.empty() || s.find_first_not_of("+-0123456789.eE") != std::string_view::npos) return false;
  if (s.front() == '+') s.remove_prefix(1);
  // strtod rather than from_chars: the browser toolchain's library has no floating-point from_chars. The text is
  // plain decimal by now, so the locale's decimal point is the only thing strtod could read differently, and the
  // program never changes the "C" locale.
  const std::string text(s);
  // strtod needs the terminating zero of the copy above, which a view does not promise.
  char* stop = nullptr;
  const double d = std::strtod(text.c_str(), &stop);
  // Text such as "1.2.3" stops strtod at the second point and is refused.
  if (stop != text.c_str() + text.size()) return false;
  // 1e39 is finite as a double but too large for a float, and converting it would be undefined.
  if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max())) return false;
  out = float(d);
  return true;
}

// "seed=<n> build=<id>" after the header tag.
bool parseHeader(std::string_view rest, PointerScript::Header& h) {
  const auto f = fields(rest);
  if (f.size() != 2 || f[0].substr(0, 5) != "seed=" || f[1].substr(0, 6) != "build=") return false;
  std::uint64_t seed = 0;
  // A length of 6 is "build=" with no id after it.
  if (!number(f[0].substr(5), seed) || f[1].size() == 6) return false;
  h = {true, seed, std::string(f[1].substr(6))};
  return true;
}

}  // namespace

Vec2 clampToPicture(Vec2 p, int width, int height) {
  // Tested first because clamping would let a NaN through. Infinities go to the centre too: (270,
  // 480) in a 540x960 picture.
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return {float(width) / 2, float(height) / 2};
  // Both edges count as inside: (600, -5) becomes (540, 0) at that size.
  return {std::clamp(p.x, 0.f, float(width)), std::clamp(p.y, 0.f, float(height))};
}

bool PointerScript::parse(const std::string& text, std::string& error) {
  changes_.clear();
  header_ = {};
  warning_.clear();
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  long long last = 0;
  int moved = 0, firstMoved = 0;
  auto fail = [&](const std::string& why) {
    // The number counts blank and comment lines too, so it matches what an editor shows.
    error = "line " + std::to_string(lineNo) + ": " + why;
    changes_.clear();
    header_ = {};
    return false;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    const std::string_view t = trim(line);
    if (t.empty()) continue;
    if (t.front() == '#') {
      const std::string_view c = trim(t.substr(1));
      // Any other comment is skipped without a check.
      if (c.substr(0, std::string_view(kHeaderTag).size()) == kHeaderTag) {
        if (!changes_.empty() || header_.present) return fail("the replay header must come first, once");
        if (!parseHeader(c.substr(std::string_view(kHeaderTag).size()), header_))
          return fail(std::string("expected '# ") + kHeaderTag + " seed=<number> build=<id>'");
      }
      continue;
    }
    const auto f = fields(t);
    long long frame = 0;
    int pressed = 0;
    Vec2 p{};
    if (f.size() != 4 || !number(f[0], frame) || !number(f[1], pressed) || (pressed != 0 && pressed != 1) ||
        !position(f[2], p.x) || !position(f[3], p.y))
      return fail("expected '<frame> <0|1> <x> <y>'");
    // Equal frames are allowed: after frame 10 another 10 passes and 9 fails. sampleAt() then
    // returns the later line's sample.
    if (frame < 1 || frame < last)
      return fail("frame " + std::to_string(frame) + " comes before frame " + std::to_string(std::max(last, 1LL)) +
                  "; frames must not decrease");
    const Vec2 inside = clampToPicture(p, width_, height_);
    // position() lets only finite values through, so a difference here means the point lay
    // outside.
    if (inside.x != p.x || inside.y != p.y) {
      if (moved++ == 0) firstMoved = lineNo;
    }
    last = frame;
    changes_.push_back({frame, {pressed == 1, inside}});
  }
  if (moved > 0) {
    warning_ = std::to_string(moved) + " position(s) outside the " + std::to_string(width_) + "x" +
               std::to_string(height_) + " picture moved to its edge, the first on line " + std::to_string(firstMoved);
  }
  return true;
}

bool PointerScript::load(const std::string& path, std::string& error) {
  std::ifstream f(path);
  if (!f) {
    error = "cannot read " + path;
    return false;
  }
  // A folder opens like a file and reads as nothing: only the read's error tells it from an empty script.
  std::string text;
  // The last block is usually short, which makes read() fail although bytes arrived, so the count
  // is tested as well: 5000 bytes come as 4096 and then 904.
  char buf[4096];
  while (f.read(buf, sizeof buf) || f.gcount() > 0) text.append(buf, size_t(f.gcount()));
  // Reaching the end sets the fail state as well, so only the bad state tells a real read error.
  if (f.bad()) {
    error = "cannot read " + path;
    return false;
  }
  if (!parse(text, error)) {
    error = path + ": " + error;
    return false;
  }
  if (!warning_.empty()) warning_ = path + ": " + warning_;
  return true;
}

std::string PointerScript::serialize() const {
  std::string out;
  if (header_.present) {
    // Has to come before the changes, because parse() refuses a header after one.
    out += std::string("# ") + kHeaderTag + " seed=" + std::to_string(header_.seed) + " build=" + header_.build + "\n";
  }
  out += "# frame pressed x y\n";
  char buf[96];
  for (auto& c : changes_) {
    // Parsed positions may hold more decimals than are written: 1.239 is saved as 1.24.
    std::snprintf(buf, sizeof buf, "%lld %d %.2f %.2f\n", c.frame, c.sample.pressed ? 1 : 0,
                  double(c.sample.position.x), double(c.sample.position.y));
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
  // Clamped and rounded before the comparison below, so 12.341 and 12.344 both become 12.34 and
  // add one change, not two.
  r.position = clampToPicture(s.position, width_, height_);
  r.position.x = std::round(r.position.x * 100.f) / 100.f;
  r.position.y = std::round(r.position.y * 100.f) / 100.f;
  if (!changes_.empty() && changes_.back().sample == r) return;
  // The frame is not checked here. Callers must pass frames from 1 up that never decrease, or
  // parse() will refuse the saved text.
  changes_.push_back({frame, r});
}

PointerSample PointerScript::sampleAt(long long frame) const {
  // Before the first change the pointer is released at (0, 0).
  PointerSample s;
  for (auto& c : changes_) {
    // Relies on the frames being in order: with changes at 5 and 9, frame 7 gets the sample of 5.
    if (c.frame > frame) break;
    s = c.sample;
  }
  return s;
}

}  // namespace eng
