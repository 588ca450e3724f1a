// Every button of every screen, pressed, and the program ended while it is held and just after it is let go.
// The screens are found, not listed: the report's game.pickTargets names the buttons on show, so each screen
// reached by a press is searched in turn, and new screens join the search as they are built. Under the sanitizer
// build this is where a reference released twice at exit shows.
#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_util.h"

namespace {

struct Press {
  std::string name;
  float x, y;
};

constexpr int kFirstPress = 40;  // past the start-up guard
constexpr int kGap = 100;        // frames from one press to the next: fades and tweens settle
constexpr int kHold = 8;
constexpr size_t kMaxDepth = 3;  // presses in a row from the title

int pressFrame(size_t i) { return kFirstPress + int(i) * kGap; }

std::string scriptOf(const std::vector<Press>& path) {
  std::ostringstream s;
  for (size_t i = 0; i < path.size(); ++i) {
    s << pressFrame(i) << " 1 " << path[i].x << ' ' << path[i].y << '\n';
    s << pressFrame(i) + kHold << " 0 " << path[i].x << ' ' << path[i].y << '\n';
  }
  return s.str();
}

std::string describe(const std::vector<Press>& path) {
  std::string d = "title";
  for (const Press& p : path) d += " > " + p.name;
  return d;
}

// What the sanitizers print; the undefined-behaviour one does not change the exit code.
bool sanitizerSpoke(const std::string& err) {
  return err.find("AddressSanitizer") != std::string::npos || err.find("LeakSanitizer") != std::string::npos ||
         err.find("runtime error:") != std::string::npos;
}

// Runs `path` and ends the program at `end`; returns the report's pick targets then.
nlohmann::json runTo(const std::vector<Press>& path, int end, const std::string& when) {
  e2e::SaveDir dir;
  e2e::Run r = e2e::runGame(dir, end, scriptOf(path), {}, "buttons");
  std::ifstream in(dir.file("buttons.err"));
  const std::string err((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(r.exitCode, 0) << describe(path) << ", ended " << when << "\n" << err;
  EXPECT_FALSE(sanitizerSpoke(err)) << describe(path) << ", ended " << when << "\n" << err;
  return r.report.is_object() ? r.report["game"].value("pickTargets", nlohmann::json::object())
                              : nlohmann::json::object();
}

TEST(EveryButton, PressedThenTheProgramEndsWhileHeldAndJustAfter) {
  // The play area is no button, but a run has buttons of its own (pause): it is a screen to search as well.
  const Press play{"(touch to play)", 270, 420};
  std::deque<std::vector<Press>> screens{{}, {play}};
  std::set<std::string> pressed;
  while (!screens.empty()) {
    const std::vector<Press> path = screens.front();
    screens.pop_front();
    const int settled = path.empty() ? kFirstPress - 1 : pressFrame(path.size()) - 1;
    const nlohmann::json targets = runTo(path, settled, "on its screen");
    for (auto it = targets.begin(); it != targets.end(); ++it) {
      const auto& pos = it.value();
      if (!pos.is_array() || pos.size() != 2) continue;
      const float x = pos[0].get<float>(), y = pos[1].get<float>();
      if (x < 0 || x > 540 || y < 0 || y > 960) continue;  // off the picture: nobody can press it
      if (!pressed.insert(it.key()).second) continue;
      std::vector<Press> next = path;
      next.push_back({it.key(), x, y});
      const int at = pressFrame(next.size() - 1);
      runTo(next, at + 2, "while held");
      runTo(next, at + kHold + 2, "just after");
      if (next.size() < kMaxDepth) screens.push_back(next);
    }
  }
  EXPECT_GE(pressed.size(), 5u) << "the title alone has more buttons than that";
  std::string all;
  for (const auto& n : pressed) all += n + " ";
  RecordProperty("pressed", all);
  std::printf("pressed %zu buttons: %s\n", pressed.size(), all.c_str());
}

}  // namespace
