// Lets the bot play the built game headless over a range of seeds, several processes at a time, and prints one
// row per run plus medians: score, how far the run got, combos, hits by cause, continues, the final game over and
// the longest unbroken wall contact (seconds).
//
//   playtest [--seeds N] [--first S] [--minutes M] [--jobs J] [--game PATH] [--keep DIR]
//
// Every run gets a fresh save folder, so the runs do not feed each other coins or lives.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

// Defaults for a run without arguments. `seeds` is a count and `first` the lowest seed, so 40 from
// 1 covers seeds 1 to 40. `jobs` caps how many games run at once.
struct Options {
  int seeds = 40, first = 1, jobs = 8;
  double minutes = 10;
  std::string game;
  std::string keep;  // leave the reports here instead of a temporary folder
};

// Outcome of one seed. `error` is set only when `ok` is false, and `game` (the report's "game"
// part) is filled only when it is true, so check `ok` first.
struct Run {
  long long seed = 0;
  bool ok = false;
  std::string error;
  nlohmann::json game;
};

// Keys of the report's hit counts. The order must match the cause columns of the table header,
// because the counts are stored and printed by index.
const char* const kCauses[] = {"planet", "gimmick", "meteor", "penaltyMeteor", "other"};

bool parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Steps `i` on to the value, so the loop does not take it for a flag.
    auto next = [&](const char* what) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "playtest: %s needs a value\n", what);
        return nullptr;
      }
      return argv[++i];
    };
    const char* v = nullptr;
    // `next` runs only for the flag that matched. If its value is missing it returns null, the
    // condition fails, and the chain falls through to the last branch, which rejects the command
    // line.
    if (a == "--seeds" && (v = next("--seeds"))) o.seeds = std::atoi(v);
    else if (a == "--first" && (v = next("--first"))) o.first = std::atoi(v);
    else if (a == "--minutes" && (v = next("--minutes"))) o.minutes = std::atof(v);
    else if (a == "--jobs" && (v = next("--jobs"))) o.jobs = std::atoi(v);
    else if (a == "--game" && (v = next("--game"))) o.game = v;
    else if (a == "--keep" && (v = next("--keep"))) o.keep = v;
    else if (a == "--help") {
      std::puts("playtest [--seeds N] [--first S] [--minutes M] [--jobs J] [--game PATH] [--keep DIR]");
      std::exit(0);
    } else {
      std::fprintf(stderr, "playtest: unknown or incomplete argument %s (see --help)\n", a.c_str());
      return false;
    }
  }
  // `atoi` and `atof` give 0 for text that is no number, so "--jobs x" is turned away here too.
  if (o.seeds < 1 || o.jobs < 1 || o.minutes <= 0) {
    std::fprintf(stderr, "playtest: --seeds, --jobs and --minutes must be positive\n");
    return false;
  }
  return true;
}

// Starts one headless run whose report goes to `out`; returns the child's pid, or -1.
pid_t start(const Options& o, long long seed, const fs::path& dir) {
  fs::create_directories(dir);
  // 3600 frames make a minute, so 0.5 minutes asks for 1800 frames. The strings are built before
  // the fork, which leaves the child little to do but redirect and exec.
  const std::string frames = std::to_string(static_cast<long long>(o.minutes * 3600.0));
  const std::string seedText = std::to_string(seed);
  const std::string saveDir = dir.string();
  const std::string out = (dir / "report.json").string();
  const pid_t pid = fork();
  // The parent, or a failed fork (-1), leaves here. Everything below runs in the child and must
  // end in `execl` or `_exit`, or a second copy of the driver would carry on in the caller's loop.
  if (pid != 0) return pid;
  const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // `_exit` rather than `exit`: the child holds a copy of the parent's unflushed output, which
  // `exit` would print a second time.
  if (fd < 0) _exit(127);
  // The game's standard output becomes the report file, while its error output is dropped.
  dup2(fd, 1);
  const int null = open("/dev/null", O_WRONLY);
  if (null >= 0) dup2(null, 2);
  // The last argument 0 keeps a driver already set in the environment.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  execl(o.game.c_str(), o.game.c_str(), "--headless", "--autoplay", "--report", "--frames", frames.c_str(), "--seed",
        seedText.c_str(), "--save-dir", saveDir.c_str(), static_cast<char*>(nullptr));
  // Reached only when `execl` fails; `collect` then shows the run as "exit code 127".
  _exit(127);
}

Run collect(long long seed, const fs::path& dir, int status) {
  Run r;
  r.seed = seed;
  // The status is judged before the file, so a run that crashed counts as failed even if it left a
  // readable report.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    r.error = WIFEXITED(status) ? "exit code " + std::to_string(WEXITSTATUS(status)) : "killed by a signal";
    return r;
  }
  std::ifstream in(dir / "report.json");
  // With exceptions off, a missing, empty or cut-off report gives a discarded value instead of a
  // throw.
  const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.contains("game")) {
    r.error = "no report";
    return r;
  }
  r.game = j["game"];
  r.ok = true;
  return r;
}

// Reads a count that may be absent. `contains` has to come first, since `[]` on a const object
// requires the key to exist.
long long num(const nlohmann::json& j, const char* key, long long fallback = 0) {
  return j.contains(key) && j[key].is_number() ? j[key].get<long long>() : fallback;
}

// Sorts its own copy, so the caller's order stays. An even count averages the middle two: 1, 2, 3,
// 10 gives 2.5. Empty input, as when every run failed, gives 0.
double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
#ifdef RS_GAME_EXE
  // Set before parsing so that --game can override it.
  o.game = RS_GAME_EXE;
#endif
  if (!parse(argc, argv, o)) return 2;
  if (o.game.empty() || access(o.game.c_str(), X_OK) != 0) {
    std::fprintf(stderr, "playtest: no game program at '%s' (give --game PATH)\n", o.game.c_str());
    return 2;
  }
  fs::path root;
  if (!o.keep.empty()) {
    root = o.keep;
  } else {
    // `mkdtemp` replaces the X's in place, so it needs a writable string, which afterwards holds
    // the real path.
    std::string pattern = (fs::temp_directory_path() / "rs_playtest_XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      std::fprintf(stderr, "playtest: cannot make a temporary folder\n");
      return 1;
    }
    root = pattern;
  }

  std::map<pid_t, long long> running;
  std::vector<Run> runs;
  long long nextSeed = o.first;
  const long long endSeed = o.first + o.seeds;
  // Fills the free slots, then waits for one child to end, which frees a slot for the next seed.
  // It goes on after the last start until `running` is empty.
  while (nextSeed < endSeed || !running.empty()) {
    while (nextSeed < endSeed && int(running.size()) < o.jobs) {
      const pid_t pid = start(o, nextSeed, root / ("seed" + std::to_string(nextSeed)));
      if (pid < 0) {
        std::fprintf(stderr, "playtest: cannot start a run\n");
        return 1;
      }
      running[pid] = nextSeed++;
    }
    int status = 0;
    const pid_t done = wait(&status);
    if (done < 0) break;
    auto it = running.find(done);
    if (it == running.end()) continue;
    runs.push_back(collect(it->second, root / ("seed" + std::to_string(it->second)), status));
    running.erase(it);
  }
  // Runs are collected in the order they finish; the table lists them by seed.
  std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.seed < b.seed; });

  std::printf("%d seeds from %d, %.1f minutes each (%lld frames)\n\n", o.seeds, o.first, o.minutes,
              static_cast<long long>(o.minutes * 3600.0));
  std::printf("%5s %6s %5s %4s %6s %7s %6s %5s %9s %7s %7s %7s %7s %5s %4s %9s %5s\n", "seed", "score", "stage", "loop",
              "mode", "reached", "combos", "best", "combo/min", "planet", "gimmick", "meteor", "penalty", "other",
              "cont", "gameover", "wall");
  std::vector<double> score, reached, combos, perMin, hits, continues, pins;
  int hard = 0, failed = 0;
  long long causeTotals[5] = {};
  for (const Run& r : runs) {
    if (!r.ok) {
      ++failed;
      std::printf("%5lld  failed: %s\n", r.seed, r.error.c_str());
      continue;
    }
    const nlohmann::json& g = r.game;
    const nlohmann::json play = g.value("play", nlohmann::json::object());
    const nlohmann::json h = play.value("hits", nlohmann::json::object());
    // The rate uses the frames actually played, not the minutes asked for: 30 combos in 7200 play
    // frames are 15 a minute.
    const double minutes = double(num(play, "playFrames")) / 3600.0;
    const double cpm = minutes > 0 ? double(num(play, "combos")) / minutes : 0;
    long long c[5];
    for (int i = 0; i < 5; ++i) causeTotals[i] += (c[i] = num(h, kCauses[i]));
    // -1 stands for no game over and prints as "-", which keeps it apart from a frame number.
    const long long go = num(play, "gameOverFrame", -1);
    const std::string mode = g.value("mode", std::string("-"));
    const double pin = double(num(play, "longestWallPin")) / 60.0;
    std::printf("%5lld %6lld %5lld %4lld %6s %7lld %6lld %5lld %9.2f %7lld %7lld %7lld %7lld %5lld %4lld %9s %5.2f\n",
                r.seed, num(g, "score"), num(g, "stage"), num(g, "loop"), mode.c_str(), num(g, "stagesReached"),
                num(play, "combos"), num(play, "bestCombo"), cpm, c[0], c[1], c[2], c[3], c[4], num(play, "continues"),
                go < 0 ? "-" : std::to_string(go).c_str(), pin);
    pins.push_back(pin);
    score.push_back(double(num(g, "score")));
    reached.push_back(double(num(g, "stagesReached")));
    combos.push_back(double(num(play, "combos")));
    perMin.push_back(cpm);
    hits.push_back(double(num(h, "total")));
    continues.push_back(double(num(play, "continues")));
    // Here stage 18 itself is not enough, unlike in the "reached stage 18" count below; a run in
    // loop 1 or later counts whatever its stage.
    if (num(g, "stagesReached") > 18 || num(g, "loop") >= 1) ++hard;
  }
  const size_t n = score.size();
  // `n` leaves out failed runs, so it can be smaller than the number of seeds.
  std::printf(
      "\nmedians over %zu runs: score %.1f, stage reached %.1f, combos %.1f, combos per minute of play %.2f, "
      "hits %.1f, continues %.1f\n",
      n, median(score), median(reached), median(combos), median(perMin), median(hits), median(continues));
  std::printf("reached stage 18: %d of %zu; reached the hard stages: %d of %zu\n",
              int(std::count_if(reached.begin(), reached.end(), [](double s) { return s >= 18; })), n, hard, n);
  std::printf("longest wall contact (s): median %.2f, most %.2f\n", median(pins),
              pins.empty() ? 0.0 : *std::max_element(pins.begin(), pins.end()));
  std::printf("hits by cause:");
  for (int i = 0; i < 5; ++i) std::printf(" %s %lld", kCauses[i], causeTotals[i]);
  std::printf("\n");
  if (o.keep.empty()) {
    // With an error code, a folder that cannot be removed does not throw and cost the run its exit
    // status.
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  // One failed run is enough for 1; bad arguments or a missing game program gave 2 earlier.
  return failed ? 1 : 0;
}
