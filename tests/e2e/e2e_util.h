#pragma once
// Runs the built game headless in a fresh save folder and reads back what it left: the report, the trace and the
// exit code. Pointer scripts are written as lines "<frame> <0|1> <x> <y>".
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/storage/sqlite_store.h"

namespace e2e {

namespace fs = std::filesystem;

// A fresh save folder. A new save's first run is the guided tutorial; tests start from a save that has had it
// unless they ask for the guided run.
class SaveDir {
 public:
  explicit SaveDir(bool guidedFirstRun = false) : guided_(guidedFirstRun) {
    std::string pattern = (fs::temp_directory_path() / "rs_e2e_XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  // Before the folder's first run: its save (fresh, or what the test wrote) has had its guided run unless the
  // test says otherwise.
  void prepareFirstRun() const {
    if (guided_ || prepared_) return;
    prepared_ = true;
    auto store = eng::SqliteStore::open(file("save.db"));
    if (!store->has("Tutorial")) store->setInt("Tutorial", 0);
  }
  ~SaveDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  SaveDir(const SaveDir&) = delete;
  SaveDir& operator=(const SaveDir&) = delete;
  const fs::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
  bool guided_ = false;
  mutable bool prepared_ = false;
};

struct Press {
  int from, to;  // frames held, inclusive
  float x, y;    // pixels of the 540x960 picture
};

// A script that holds the pointer through each press and is released in between.
inline std::string pointerScript(const std::vector<Press>& presses) {
  std::ostringstream s;
  for (const Press& p : presses) {
    s << p.from << " 1 " << p.x << ' ' << p.y << '\n';
    s << p.to + 1 << " 0 " << p.x << ' ' << p.y << '\n';
  }
  return s.str();
}

struct Run {
  int exitCode = -1;
  std::string out;
  nlohmann::json report;              // empty when the output was not JSON
  std::vector<nlohmann::json> trace;  // one entry per line of the trace file
  std::string traceText;

  // Frame of the first trace entry with this event, -1 when none.
  long long firstFrame(const std::string& event) const {
    for (const auto& t : trace)
      if (t.value("event", "") == event) return t.value("frame", -1LL);
    return -1;
  }
  long long count(const std::string& event) const {
    long long n = 0;
    for (const auto& t : trace) n += t.value("event", "") == event;
    return n;
  }
};

inline std::string quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) {
    if (c == '\'') q += "'\\''";
    else q += c;
  }
  return q + "'";
}

// Runs the game for `frames` headless frames with --report and --trace in `dir`. `script` (may be empty) is the
// pointer input; `extra` more flags.
inline Run runGame(const SaveDir& dir, int frames, const std::string& script = {},
                   const std::vector<std::string>& extra = {}, const std::string& tag = "run") {
  dir.prepareFirstRun();
  std::string cmd = quote(RS_GAME_EXE) + " --headless --report --frames " + std::to_string(frames) + " --save-dir " +
                    quote(dir.path().string()) + " --trace " + quote(dir.file(tag + ".trace"));
  if (!script.empty()) {
    std::ofstream(dir.file(tag + ".input")) << script;
    cmd += " --input " + quote(dir.file(tag + ".input"));
  }
  for (const auto& a : extra) {
    cmd += ' ';
    cmd += quote(a);
  }
  cmd += " 2>" + quote(dir.file(tag + ".err"));
  Run r;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    const int st = pclose(p);
    r.exitCode = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }
  r.report = nlohmann::json::parse(r.out, nullptr, false);
  if (r.report.is_discarded()) r.report = nlohmann::json();
  std::ifstream t(dir.file(tag + ".trace"));
  std::string line;
  while (std::getline(t, line)) {
    r.traceText += line + "\n";
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_discarded()) r.trace.push_back(j);
  }
  return r;
}

}  // namespace e2e
