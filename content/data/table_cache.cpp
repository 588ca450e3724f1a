#include "content/data/table_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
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

// The whole file in one read, straight into `out` (no stream buffer: a scene build may read every table again).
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

long long nanos(const timespec& t) { return (long long)t.tv_sec * 1000000000LL + t.tv_nsec; }

// What the file system says of a file: any write or replacement changes the change time (which no program can
// set back), the size or the file itself.
struct Stamp {
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = -1;
  long long mtime = 0, ctime = 0;
  bool operator==(const Stamp&) const = default;
};

bool stampOf(const std::string& path, Stamp& out) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  out = {st.st_dev, st.st_ino, st.st_size, nanos(st.st_mtim), nanos(st.st_ctim)};
  return true;
}

// The bytes of a table file as a build last read them. A stamp can repeat after a write within one tick of the
// file system's clock (or of its coarser one), so it is trusted only for a file that had been left alone well
// longer than that when it was read; a younger file is read and compared, as every build did before.
struct FileCopy {
  std::string text;
  Stamp stamp;
  long long readAt = 0;  // the wall clock, taken before the file's stamp
  bool have = false;
};

constexpr long long kSettledNanos = 3'000'000'000LL;  // past the coarsest clock of a common file system (2 s)

long long realNanos() {
  timespec t{};
  ::clock_gettime(CLOCK_REALTIME, &t);
  return nanos(t);
}
long long (*wallNanos)() = realNanos;

// Brings `copy` up to the file at `path`: false when it cannot be read, else `changed` says whether its bytes
// differ from those the copy held.
bool refresh(const std::string& path, FileCopy& copy, bool& changed) {
  const long long now = wallNanos();
  Stamp stamp;
  if (!stampOf(path, stamp)) return false;
  if (copy.have && stamp == copy.stamp && copy.stamp.ctime < copy.readAt - kSettledNanos) {
    changed = false;
    return true;
  }
  std::string& text = scratchText();
  if (!readText(path, text)) return false;
  changed = !copy.have || text != copy.text;
  if (changed) copy.text.swap(text);
  copy.stamp = stamp;
  copy.readAt = now;
  copy.have = true;
  return true;
}

// The tuning values as loaded into a Gamesetting that held its defaults, and what the load found wrong.
struct ParsedSetting {
  std::string path;
  FileCopy file;
  game::Gamesetting values;
  std::vector<std::string> errors;
};
std::unique_ptr<ParsedSetting>& lastSetting() {
  static std::unique_ptr<ParsedSetting> last;
  return last;
}

// The parse of `path` now, from the cache while the file is unchanged; null when it cannot be read.
const ParsedSetting* parsedSetting(const std::string& path) {
  auto& last = lastSetting();
  if (last && last->path != path) last.reset();
  if (!last) {
    last = std::make_unique<ParsedSetting>();
    last->path = path;
  }
  bool changed = false;
  if (!refresh(path, last->file, changed)) {
    last.reset();
    return nullptr;
  }
  if (changed) {
    auto p = std::make_unique<ParsedSetting>();
    p->path = path;
    p->file = std::move(last->file);
    p->errors = checkGamesettingText(p->file.text, path, p->values);
    last = std::move(p);
  }
  return last.get();
}

}  // namespace

const nlohmann::json* cachedJson(const std::string& path, std::string& error) {
  std::uint64_t version = 0;
  return cachedJson(path, error, version);
}

const nlohmann::json* cachedJson(const std::string& path, std::string& error, std::uint64_t& version) {
  struct Parsed {
    FileCopy file;
    nlohmann::json doc;
    bool ok = false;
    std::string error;
    std::uint64_t version = 0;
  };
  static std::uint64_t parses = 0;
  static std::map<std::string, Parsed, std::less<>> parsed;
  Parsed& p = parsed[path];
  bool changed = false;
  if (!refresh(path, p.file, changed)) {
    p = {};
    error = "cannot be read";
    return nullptr;
  }
  if (changed) {
    p.doc = nullptr;
    p.error.clear();
    p.ok = parseJsonText(p.file.text, p.doc, p.error);
    if (!p.ok) p.error = "not valid JSON: " + p.error;
    p.version = ++parses;
  }
  error = p.error;
  version = p.version;
  return p.ok ? &p.doc : nullptr;
}

const StageTable& cachedStageTable(const std::string& path, const std::string& source) {
  static std::string lastPath, lastSource;
  static FileCopy file;
  static StageTable last;
  static StageTable unreadable;
  if (path != lastPath) {
    file = {};
    lastPath = path;
  }
  bool changed = false;
  if (!refresh(path, file, changed)) {
    file = {};
    unreadable = {};
    unreadable.errors.push_back(source + ": cannot be read");
    return unreadable;
  }
  if (changed || source != lastSource) {
    last = loadStageTableText(file.text, source);
    lastSource = source;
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

void setTableClock(long long (*nowNanos)()) { wallNanos = nowNanos ? nowNanos : realNanos; }

}  // namespace content
