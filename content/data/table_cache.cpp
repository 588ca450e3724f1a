#include "content/data/table_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <memory>

#include "content/data/gamesetting_loader.h"
#include "content/data/json_text.h"
#include "engine/core/log.h"
#include "game/data/gamesetting.h"

namespace content {
namespace {

// Where the tables are read to: it keeps its room, so that a build does not take a fresh block for every table.
std::string& scratchText() {
  thread_local std::string text;
  return text;
}

// The whole file in one read, straight into `out` (no stream buffer: a scene build reads every table again).
bool readText(const std::string& path, std::string& out) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && st.st_size >= 0;
  if (ok) {
    out.resize(size_t(st.st_size));
    size_t got = 0;
    while (got < out.size()) {
      const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        ok = n == 0;  // shorter than it was a moment ago: what is there
        break;
      }
      got += size_t(n);
    }
    out.resize(got);
  }
  ::close(fd);
  return ok;
}

// The tuning values as loaded into a Gamesetting that held its defaults, and what the load found wrong.
struct ParsedSetting {
  std::string path, text;
  game::Gamesetting values;
  std::vector<std::string> errors;
};
std::unique_ptr<ParsedSetting>& lastSetting() {
  static std::unique_ptr<ParsedSetting> last;
  return last;
}

// The parse of `path` now, from the cache while the file is unchanged; null when it cannot be read.
const ParsedSetting* parsedSetting(const std::string& path) {
  std::string& text = scratchText();
  if (!readText(path, text)) return nullptr;
  auto& last = lastSetting();
  if (!last || last->path != path || last->text != text) {
    auto p = std::make_unique<ParsedSetting>();
    p->errors = checkGamesettingText(text, path, p->values);
    p->path = path;
    p->text = std::move(text);
    last = std::move(p);
  }
  return last.get();
}

}  // namespace

const nlohmann::json* cachedJson(const std::string& path, std::string& error) {
  struct Parsed {
    std::string text;
    nlohmann::json doc;
    bool ok = false;
    std::string error;
  };
  static std::map<std::string, Parsed, std::less<>> parsed;
  std::string& text = scratchText();
  if (!readText(path, text)) {
    error = "cannot be read";
    return nullptr;
  }
  auto [it, added] = parsed.try_emplace(path);
  Parsed& p = it->second;
  if (added || p.text != text) {
    p.doc = nullptr;
    p.error.clear();
    p.ok = parseJsonText(text, p.doc, p.error);
    if (!p.ok) p.error = "not valid JSON: " + p.error;
    p.text = std::move(text);
  }
  error = p.error;
  return p.ok ? &p.doc : nullptr;
}

const StageTable& cachedStageTable(const std::string& path, const std::string& source) {
  static std::string lastText, lastSource;
  static StageTable last;
  static bool have = false;
  static StageTable unreadable;
  std::string& text = scratchText();
  if (!readText(path, text)) {
    unreadable = {};
    unreadable.errors.push_back(source + ": cannot be read");
    return unreadable;
  }
  if (!have || text != lastText || source != lastSource) {
    last = loadStageTableText(text, source);
    lastText = std::move(text);
    lastSource = source;
    have = true;
  }
  return last;
}

std::vector<std::string> loadGamesettingCached(const std::string& path, game::Gamesetting& g) {
  const ParsedSetting* p = parsedSetting(path);
  if (!p) return loadGamesetting(path, g);  // its own message for a file it cannot read
  for (const std::string& e : p->errors) eng::log::warn(e);
#define GAMESETTING_COPY(Type, Name, Default, Check) g._##Name = p->values._##Name;
  GAMESETTING_VALUES(GAMESETTING_COPY, GAMESETTING_COPY)
#undef GAMESETTING_COPY
  return p->errors;
}

void primeGamesetting(const std::string& path) { (void)parsedSetting(path); }

}  // namespace content
