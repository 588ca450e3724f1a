#include "content/data/table_cache.h"

#include <cstdio>
#include <map>
#include <memory>

#include "content/data/gamesetting_loader.h"
#include "content/data/json_text.h"
#include "engine/core/log.h"
#include "game/data/gamesetting.h"

namespace content {
namespace {

// The whole file in one read.
bool readText(const std::string& path, std::string& out) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  bool ok = std::fseek(f, 0, SEEK_END) == 0;
  const long size = ok ? std::ftell(f) : -1;
  ok = size >= 0 && std::fseek(f, 0, SEEK_SET) == 0;
  if (ok) {
    out.resize(size_t(size));
    out.resize(std::fread(out.data(), 1, out.size(), f));
    ok = !std::ferror(f);
  }
  std::fclose(f);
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
  std::string text;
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
  std::string text;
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
  std::string text;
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
