/*
 * Turns the command-line words into one Options value, or into a single error message for the
 * caller to print. parseOptions walks the words left to right, fetching a flag's value through one
 * shared lambda and checking numbers and dates with the small parsers above it. The first bad word
 * ends the parse. Checks that depend on more than one flag wait until every word has been read.
 */
#include "app/options.h"

#include <charconv>

namespace app {
namespace {

// True only when the whole string is one number that fits T. std::from_chars takes no leading
// space or plus sign, and reports overflow as an error. After a false return, out may still have
// changed: "12x" stores 12 before the end check refuses it.
template <class T>
bool parseNumber(const std::string& s, T& out) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// "YYYY-MM-DD HH:MM:SS", a real date and time of day, nothing else.
bool parseNow(const std::string& s, eng::DateTime& out) {
  // The length test comes first so the fixed positions after it are inside the string.
  if (s.size() != 19 || s[4] != '-' || s[7] != '-' || s[10] != ' ' || s[13] != ':' || s[16] != ':') return false;
  int f[6];
  const int at[6] = {0, 5, 8, 11, 14, 17}, len[6] = {4, 2, 2, 2, 2, 2};
  for (int i = 0; i < 6; ++i) {
    const std::string part = s.substr(size_t(at[i]), size_t(len[i]));
    // The digit test is needed because parseNumber alone would take a sign: "-5" fits a
    // two-character field and reads as an int.
    if (part.find_first_not_of("0123456789") != std::string::npos || !parseNumber(part, f[i])) return false;
  }
  eng::DateTime t{f[0], f[1], f[2], f[3], f[4], f[5]};
  if (!t.valid()) return false;
  out = t;
  return true;
}

}  // namespace

// The defaults and choices are typed in by hand here, so a change to a flag or a default must be
// repeated in this text.
std::string helpText() {
  return "usage: ropeswing [flags]\n"
         "  --headless            run without a window (fixed clock, offscreen picture, no sound device)\n"
         "  --frames N            stop after N frames (required with --headless)\n"
         "  --seed S              seed of the game's random source (default 1)\n"
         "  --save-dir DIR        folder of the save file (default: the user's data folder)\n"
         "  --input FILE          replay recorded pointer frames from FILE\n"
         "  --record FILE         write the pointer frames of this run to FILE\n"
         "  --screenshot F:PATH   write a PNG of frame F to PATH (repeatable)\n"
         "  --trace FILE          write one JSON line per game event sent\n"
         "  --report              print a JSON summary on standard output at the end\n"
         "  --platform P          android, ios or other (default other)\n"
         "  --now \"Y-M-D H:M:S\"   start the game's calendar there (YYYY-MM-DD HH:MM:SS, local time); it then\n"
         "                        moves with the game's time (default: the clock; headless 2026-06-01 12:00:00)\n"
         "  --autoplay            let the bot play\n"
         "  --demo                show the engine demo scene instead of the game\n"
         "  --gpu                 draw the window through SDL's accelerated (GPU) renderer instead of the\n"
         "                        software picture the headless runs draw\n"
         "  --timing              print, at the end of a window run, when the first game picture was shown\n"
         "                        and the times between pictures (median, p99, missed frames)\n"
         "  --log                 keep the game's log on (it is switched off at start-up)\n"
         "  --help                show this text\n";
}

// On failure returns nullopt with error set. A repeated flag overwrites its earlier value, except
// --screenshot, which adds to a list.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) -> bool {
      // A following word that starts with "--" counts as a missing value, so "--record --report"
      // is an error and not a file called "--report". A single dash passes: "--frames -5" reaches
      // the number check.
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
        error = a + " needs a value (see --help)";
        return false;
      }
      // Moving i past the value keeps the loop from reading it as a flag.
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--frames") {
      if (!value(v)) return std::nullopt;
      if (!parseNumber(v, o.frames) || o.frames < 1) {
        error = "--frames expects a positive whole number, got \"" + v + "\"";
        return std::nullopt;
      }
    } else if (a == "--seed") {
      if (!value(v)) return std::nullopt;
      if (!parseNumber(v, o.seed)) {
        error = "--seed expects a non-negative whole number, got \"" + v + "\"";
        return std::nullopt;
      }
      // Lets a replay tell an explicit "--seed 1" from the default: without the flag, the seed in
      // the recording is used.
      o.seedGiven = true;
    } else if (a == "--save-dir") {
      if (!value(o.saveDir)) return std::nullopt;
    } else if (a == "--input") {
      if (!value(o.inputFile)) return std::nullopt;
    } else if (a == "--record") {
      if (!value(o.recordFile)) return std::nullopt;
    } else if (a == "--trace") {
      if (!value(o.traceFile)) return std::nullopt;
    } else if (a == "--screenshot") {
      if (!value(v)) return std::nullopt;
      // The first colon splits, so the path may hold more: "120:a:b.png" is frame 120 and path
      // "a:b.png".
      const auto colon = v.find(':');
      Screenshot s{0, ""};
      if (colon == std::string::npos || !parseNumber(v.substr(0, colon), s.frame) || s.frame < 1 ||
          colon + 1 >= v.size()) {
        error = "--screenshot expects FRAME:PATH with FRAME >= 1, got \"" + v + "\"";
        return std::nullopt;
      }
      s.path = v.substr(colon + 1);
      o.screenshots.push_back(s);
    } else if (a == "--platform") {
      if (!value(v)) return std::nullopt;
      if (v != "android" && v != "ios" && v != "other") {
        error = "--platform expects android, ios or other, got \"" + v + "\"";
        return std::nullopt;
      }
      o.platform = v;
    } else if (a == "--now") {
      if (!value(v)) return std::nullopt;
      eng::DateTime t;
      if (!parseNow(v, t)) {
        error = "--now expects \"YYYY-MM-DD HH:MM:SS\" (a real date and time), got \"" + v + "\"";
        return std::nullopt;
      }
      o.now = t;
    } else if (a == "--report") {
      o.report = true;
    } else if (a == "--log") {
      o.log = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--demo") {
      o.demo = true;
    } else if (a == "--gpu") {
      o.gpu = true;
    } else if (a == "--timing") {
      o.timing = true;
    } else if (a == "--help" || a == "-h") {
      // Parsing goes on after this, so a bad flag later in the line is still reported instead of
      // the help.
      o.help = true;
    } else {
      error = "unknown flag \"" + a + "\" (see --help)";
      return std::nullopt;
    }
  }
  // Checked after the loop so --frames may come before or after --headless. The flag accepts only
  // 1 and up, so a negative count means it was not given.
  if (o.headless && o.frames < 0 && !o.help) {
    error = "--headless needs --frames N";
    return std::nullopt;
  }
  return o;
}

}  // namespace app
