#include "engine/storage/sqlite_store.h"

#include <SDL.h>
#include <sqlite3.h>

#include <bit>
#include <climits>
#include <filesystem>
#include <iterator>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/log.h"

namespace eng {
namespace fs = std::filesystem;

namespace {

// Type codes in the `type` column; they follow StoreValue's alternatives.
constexpr int kInt = 0;
constexpr int kFloat = 1;
constexpr int kString = 2;

constexpr const char* kCreateTable =
    "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL CHECK(type IN (0, 1, 2)),"
    " ival INTEGER, fval REAL, sval TEXT) WITHOUT ROWID";

// Columns as kCreateTable declares them, in order; a table that differs is not ours.
struct Column {
  const char* name;
  const char* type;
};
constexpr Column kColumns[] = {
    {"key", "TEXT"}, {"type", "INTEGER"}, {"ival", "INTEGER"}, {"fval", "REAL"}, {"sval", "TEXT"}};

// Siblings SQLite keeps next to the database; they belong to it and move with it.
constexpr const char* kSideFiles[] = {"-wal", "-shm", "-journal"};

// How long to wait for a lock held by another connection before calling the file busy.
constexpr int kBusyTimeoutMs = 250;

bool isBusy(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Only these say the file itself is bad. An I/O error or a full disk says nothing about the save: moving it
// aside then would lose it to the fresh store that the next start keeps.
bool isDamage(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string errorOf(sqlite3* db, int rc) {
  return db ? std::string(sqlite3_errmsg(db)) : std::string(sqlite3_errstr(rc));
}

// A string_view may carry a null pointer (an empty view); SQLite would bind that as NULL.
const char* textOf(std::string_view s) { return s.data() ? s.data() : ""; }

// Runs `sql` to the end, calling `onRow` for each result row. Returns SQLite's code.
template <class OnRow>
int query(sqlite3* db, const char* sql, OnRow&& onRow) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(raw)) == SQLITE_ROW) onRow(raw);
  sqlite3_finalize(raw);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int exec(sqlite3* db, const char* sql) {
  return query(db, sql, [](sqlite3_stmt*) {});
}

std::string columnText(sqlite3_stmt* s, int col) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
  return text ? std::string(text, size_t(sqlite3_column_bytes(s, col))) : std::string();
}

// The integrity report can run to many lines; the warning is one line, so keep the first finding.
std::string firstFinding(const std::string& report) {
  size_t start = 0;
  while (start < report.size()) {
    size_t end = report.find('\n', start);
    if (end == std::string::npos) end = report.size();
    if (report.compare(start, 3, "***") != 0 && end > start) return report.substr(start, end - start);
    start = end + 1;
  }
  return report;
}

bool exists(const fs::path& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
}

// Renames the file at `path` (and its side files) to the first free `<path>.corrupt-<N>`.
// Returns the new name, or an empty string with `err` set when the rename failed.
std::string moveAside(const std::string& path, std::string& err) {
  std::string target;
  for (int n = 1;; ++n) {
    target = path + ".corrupt-" + std::to_string(n);
    bool taken = exists(target);
    for (const char* side : kSideFiles) taken = taken || exists(target + side);
    if (!taken) break;
  }
  std::error_code ec;
  fs::rename(path, target, ec);
  if (ec) {
    err = ec.message();
    return {};
  }
  // A stale journal left beside the fresh file would be replayed into it: it goes with the old one.
  for (const char* side : kSideFiles) {
    if (exists(path + side)) fs::rename(path + side, target + side, ec);
  }
  return target;
}

// Reads every row of the kv table, handing each readable one to `put(key, value)`; the others are counted in
// `skipped`. Returns SQLite's code.
template <class Put>
int readRows(sqlite3* db, Put&& put, int& skipped) {
  return query(db, "SELECT key, type, ival, fval, sval FROM kv", [&](sqlite3_stmt* s) {
    std::string key = columnText(s, 0);
    int type = sqlite3_column_int(s, 1);
    if (type == kInt && sqlite3_column_type(s, 2) == SQLITE_INTEGER) {
      sqlite3_int64 v = sqlite3_column_int64(s, 2);
      if (v >= INT_MIN && v <= INT_MAX) {
        put(std::move(key), StoreValue(int(v)));
        return;
      }
    } else if (type == kFloat && sqlite3_column_type(s, 3) != SQLITE_NULL) {
      put(std::move(key), StoreValue(float(sqlite3_column_double(s, 3))));
      return;
    } else if (type == kString && sqlite3_column_type(s, 4) != SQLITE_NULL) {
      put(std::move(key), StoreValue(columnText(s, 4)));
      return;
    }
    ++skipped;
  });
}

// A file path as an SQLite URI: the characters a URI gives a meaning are escaped.
std::string fileUri(const std::string& path, const char* query) {
  std::string uri = "file:";
  for (char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      static constexpr char kHex[] = "0123456789abcdef";
      uri += '%';
      uri += kHex[(static_cast<unsigned char>(c) >> 4) & 0xf];
      uri += kHex[static_cast<unsigned char>(c) & 0xf];
    } else {
      uri += c;
    }
  }
  return uri + query;
}

// Copies what a save file that cannot be opened for writing still holds into `into`, without writing to it.
// A plain read-only open comes first (it sees the latest commits, journal included); where the lock or the
// shared memory is what failed, the file is read as it stands on disk, with no lock at all. Nothing is kept
// from a read that fails part way. Returns the number of values read, or -1 when the file could not be read.
int readCopy(const std::string& path, MemoryStore& into) {
  for (const char* query : {"?mode=ro", "?mode=ro&immutable=1"}) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(fileUri(path, query).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    std::vector<std::pair<std::string, StoreValue>> rows;
    int skipped = 0;
    if (rc == SQLITE_OK) {
      sqlite3_busy_timeout(db, kBusyTimeoutMs);
      rc = readRows(
          db, [&](std::string key, StoreValue v) { rows.emplace_back(std::move(key), std::move(v)); }, skipped);
    }
    sqlite3_close_v2(db);
    if (rc != SQLITE_OK) continue;
    for (auto& [key, v] : rows) {
      if (const int* i = std::get_if<int>(&v)) {
        into.setInt(key, *i);
      } else if (const float* f = std::get_if<float>(&v)) {
        into.setFloat(key, *f);
      } else {
        into.setString(key, std::get<std::string>(v));
      }
    }
    return int(rows.size());
  }
  return -1;
}

// `readFrom` names a file that may still hold a good save: its values are shown for this session.
std::unique_ptr<KeyValueStore> memoryFallback(const std::string& message, const std::string& readFrom = {}) {
  auto store = std::make_unique<MemoryStore>();
  int read = readFrom.empty() ? -1 : readCopy(readFrom, *store);
  if (read >= 0) {
    log::warn(message + "; playing on from memory with the " + std::to_string(read) +
              " values read from it: progress is not being saved");
  } else {
    log::warn(message + "; playing on from memory: progress is not being saved");
  }
  return store;
}

}  // namespace

void SqliteStore::DbCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void SqliteStore::StmtDeleter::operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }

SqliteStore::SqliteStore(Private, std::string path, sqlite3* db) : path_(std::move(path)), db_(db) {}

std::unique_ptr<KeyValueStore> SqliteStore::open(const std::string& path) {
  if (path.empty()) return memoryFallback("save store: no file path given");

  fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) {
    std::error_code ec;
    fs::create_directories(parent, ec);
    if (ec) return memoryFallback("save store " + path + ": cannot create its folder (" + ec.message() + ")");
  }

  bool existed = exists(path);
  Failure fail;
  std::error_code dirEc;
  if (fs::is_directory(path, dirEc)) {
    fail.why = "it is a folder";
    fail.damaged = true;
  } else if (auto store = tryOpen(path, fail)) {
    return store;
  }

  if (!existed) return memoryFallback("save store " + path + ": cannot create it (" + fail.why + ")");
  if (fail.busy) {
    // A second copy of the game has it open: the file is fine, so leave it where it is.
    return memoryFallback("save store " + path + " is in use by another process (" + fail.why + ")", path);
  }
  if (!fail.damaged) {
    // The file may well hold a good save; it stays where it is for the next start.
    return memoryFallback("save store " + path + " cannot be used now (" + fail.why + ")", path);
  }

  std::string moveErr;
  std::string movedTo = moveAside(path, moveErr);
  if (movedTo.empty()) {
    return memoryFallback("save store " + path + " is unusable (" + fail.why + ") and cannot be moved aside (" +
                          moveErr + ")");
  }
  Failure freshFail;
  auto store = tryOpen(path, freshFail);
  if (!store) {
    return memoryFallback("save store " + path + " was unusable (" + fail.why + "), moved it to " + movedTo +
                          ", and a fresh one cannot be created (" + freshFail.why + ")");
  }
  log::warn("save store " + path + " was unusable (" + fail.why + "); moved it to " + movedTo +
            " and started a fresh save store");
  return store;
}

std::unique_ptr<SqliteStore> SqliteStore::tryOpen(const std::string& path, Failure& fail) {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    fail.why = errorOf(raw, rc);
    fail.busy = isBusy(rc);
    fail.damaged = isDamage(rc);
    sqlite3_close_v2(raw);
    return nullptr;
  }
  // Until the file proves sound, closing must not fold a journal into it or delete the journal:
  // a bad file is kept exactly as found.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  auto store = std::make_unique<SqliteStore>(Private{}, path, raw);
  sqlite3_commit_hook(
      raw,
      [](void* self) {
        ++static_cast<SqliteStore*>(self)->commits_;
        return 0;
      },
      store.get());
  if (!store->checkAndSetUp(fail) || !store->load(fail)) return nullptr;
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return store;
}

bool SqliteStore::checkAndSetUp(Failure& fail) {
  sqlite3* db = db_.get();
  auto failed = [&](int rc, std::string why, bool damaged = false) {
    fail.why = std::move(why);
    fail.busy = isBusy(rc);
    fail.damaged = damaged || isDamage(rc);
    return false;
  };
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // Every later change would be lost, but the save itself may be fine: it is not ours to move.
  if (sqlite3_db_readonly(db, "main") == 1) return failed(SQLITE_READONLY, "the file is read-only");

  // Reading the schema is the first touch of the file: a file that is not a database fails here.
  bool hasKv = false;
  std::string foreign;
  int rc = query(db, "SELECT type, name FROM sqlite_master", [&](sqlite3_stmt* s) {
    std::string type = columnText(s, 0);
    std::string name = columnText(s, 1);
    if (type == "table" && name == "kv") {
      hasKv = true;
    } else if (foreign.empty()) {
      foreign = type + " " + name;
    }
  });
  if (rc != SQLITE_OK) return failed(rc, errorOf(db, rc));

  // The full check, not quick_check: only it compares each index with its table, and a damaged key index
  // lets INSERT OR REPLACE miss the old row and add a second one under the same key. It costs well under a
  // millisecond at the size of a save (bench_storage, BM_SqliteOpen).
  std::string problem;
  rc = query(db, "PRAGMA integrity_check", [&](sqlite3_stmt* s) {
    std::string report = columnText(s, 0);
    if (report != "ok" && problem.empty()) problem = firstFinding(report);
  });
  if (rc != SQLITE_OK) return failed(rc, "integrity check: " + errorOf(db, rc));
  if (!problem.empty()) return failed(SQLITE_CORRUPT, "integrity check: " + problem);

  if (!foreign.empty()) return failed(SQLITE_OK, "not a save store: it holds " + foreign, true);
  if (hasKv) {
    size_t col = 0;
    bool matches = true;
    rc = query(db, "PRAGMA table_info(kv)", [&](sqlite3_stmt* s) {
      bool keyIsPk = col != 0 || sqlite3_column_int(s, 5) == 1;
      matches = matches && col < std::size(kColumns) && columnText(s, 1) == kColumns[col].name &&
                columnText(s, 2) == kColumns[col].type && keyIsPk;
      ++col;
    });
    if (rc != SQLITE_OK) return failed(rc, errorOf(db, rc));
    if (!matches || col != std::size(kColumns)) return failed(SQLITE_OK, "table kv has other columns", true);
  }

  // WAL with synchronous=NORMAL: a commit appends to the -wal file and returns without fsync, a few
  // tens of µs, so a save in the middle of play costs no frame. Once the commit returns, the bytes
  // belong to the OS: a killed or crashed process loses nothing. A power cut can drop the last few
  // commits, but WAL keeps the file consistent, so the save is never corrupted. synchronous=FULL
  // would add an fsync to every write (milliseconds on phone flash) to cover power cuts only.
  std::string mode;
  rc = query(db, "PRAGMA journal_mode=WAL", [&](sqlite3_stmt* s) { mode = columnText(s, 0); });
  if (rc != SQLITE_OK) return failed(rc, errorOf(db, rc));
  // Where WAL is unavailable (no shared memory on some file systems), the rollback journal needs
  // FULL to stay consistent on a power cut: slower writes, same guarantees.
  rc = exec(db, mode == "wal" ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL");
  if (rc != SQLITE_OK) return failed(rc, errorOf(db, rc));

  if (!hasKv) {
    rc = exec(db, kCreateTable);
    if (rc != SQLITE_OK) return failed(rc, errorOf(db, rc));
  }

  auto prepare = [&](const char* sql, Stmt& out) {
    sqlite3_stmt* raw = nullptr;
    int prc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    out.reset(raw);
    return prc;
  };
  if ((rc = prepare("INSERT OR REPLACE INTO kv(key, type, ival, fval, sval) VALUES(?1, ?2, ?3, ?4, ?5)", upsert_)) !=
          SQLITE_OK ||
      (rc = prepare("DELETE FROM kv WHERE key = ?1", delete_)) != SQLITE_OK ||
      (rc = prepare("DELETE FROM kv", deleteAll_)) != SQLITE_OK) {
    return failed(rc, errorOf(db, rc));
  }
  return true;
}

bool SqliteStore::load(Failure& fail) {
  int skipped = 0;
  int rc = readRows(
      db_.get(), [&](std::string key, StoreValue v) { rows_.emplace(std::move(key), std::move(v)); }, skipped);
  if (rc != SQLITE_OK) {
    fail.why = errorOf(db_.get(), rc);
    fail.busy = isBusy(rc);
    fail.damaged = isDamage(rc);
    rows_.clear();
    return false;
  }
  // Only a hand-edited file gets here; the other entries are still good, so keep the file.
  if (skipped > 0) {
    diskBehind_ = true;  // the cache lacks those rows, so it cannot vouch for what the disk holds
    log::warn("save store " + path_ + ": ignored " + std::to_string(skipped) + " unreadable entries");
  }
  return true;
}

bool SqliteStore::write(sqlite3_stmt* s, const char* what) {
  if (batchDepth_ > 0 && batch_ == Batch::Pending) {
    // IMMEDIATE takes the write lock now, so a busy file fails here and not halfway through.
    batch_ = run("BEGIN IMMEDIATE", "start saving a group of values") ? Batch::Open : Batch::Lost;
  }
  if (batchDepth_ > 0 && batch_ == Batch::Lost) {
    // The batch is already lost; writing this one alone would land part of it.
    sqlite3_clear_bindings(s);
    diskBehind_ = true;
    return false;
  }
  int rc = sqlite3_step(s);
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);  // bindings point at the caller's strings
  if (rc == SQLITE_DONE) {
    if (batchDepth_ == 0) writeFailing_ = false;
    return true;
  }
  if (batchDepth_ > 0) {
    // All or nothing: the writes of the batch so far go too.
    if (!sqlite3_get_autocommit(db_.get())) sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    batch_ = Batch::Lost;
  }
  failedWrite(what, rc);
  return false;
}

bool SqliteStore::run(const char* sql, const char* what) {
  int rc = sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return true;
  failedWrite(what, rc);
  return false;
}

void SqliteStore::failedWrite(const char* what, int rc) {
  diskBehind_ = true;
  if (!writeFailing_) {
    log::warn("save store " + path_ + ": cannot " + what + " (" + errorOf(db_.get(), rc) +
              "); the game goes on, but this change may not be saved");
  }
  writeFailing_ = true;
}

void SqliteStore::beginBatch() {
  if (batchDepth_++ == 0) batch_ = Batch::Pending;
}

void SqliteStore::commitBatch() {
  if (batchDepth_ == 0 || --batchDepth_ > 0) return;
  const bool open = batch_ == Batch::Open;
  batch_ = Batch::Pending;
  if (!open) return;
  if (run("COMMIT", "save a group of values")) {
    writeFailing_ = false;
    return;
  }
  if (!sqlite3_get_autocommit(db_.get())) sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
}

bool SqliteStore::unchanged(std::string_view key, int v) const {
  if (diskBehind_) return false;
  auto it = rows_.find(key);
  const int* old = it != rows_.end() ? std::get_if<int>(&it->second) : nullptr;
  return old && *old == v;
}

bool SqliteStore::unchanged(std::string_view key, float v) const {
  if (diskBehind_) return false;
  auto it = rows_.find(key);
  const float* old = it != rows_.end() ? std::get_if<float>(&it->second) : nullptr;
  // Bit for bit: -0 is not 0, and a NaN is written like any other value.
  return old && std::bit_cast<std::uint32_t>(*old) == std::bit_cast<std::uint32_t>(v);
}

bool SqliteStore::unchanged(std::string_view key, std::string_view v) const {
  if (diskBehind_) return false;
  auto it = rows_.find(key);
  const std::string* old = it != rows_.end() ? std::get_if<std::string>(&it->second) : nullptr;
  return old && *old == v;
}

// The cache follows the game even when the disk refuses a write: the session stays consistent.
void SqliteStore::cache(std::string_view key, StoreValue v) {
  auto it = rows_.find(key);
  if (it != rows_.end()) {
    it->second = std::move(v);
  } else {
    rows_.emplace(std::string(key), std::move(v));
  }
}

void SqliteStore::setInt(std::string_view key, int value) {
  if (unchanged(key, value)) return;
  sqlite3_stmt* s = upsert_.get();
  sqlite3_bind_text64(s, 1, textOf(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  sqlite3_bind_int(s, 2, kInt);
  sqlite3_bind_int64(s, 3, value);
  write(s, "save an int");
  cache(key, value);
}

void SqliteStore::setFloat(std::string_view key, float value) {
  if (unchanged(key, value)) return;
  sqlite3_stmt* s = upsert_.get();
  sqlite3_bind_text64(s, 1, textOf(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  sqlite3_bind_int(s, 2, kFloat);
  sqlite3_bind_double(s, 4, double(value));  // exact: every float is a double
  write(s, "save a float");
  cache(key, value);
}

void SqliteStore::setString(std::string_view key, std::string_view value) {
  if (unchanged(key, value)) return;
  sqlite3_stmt* s = upsert_.get();
  sqlite3_bind_text64(s, 1, textOf(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  sqlite3_bind_int(s, 2, kString);
  sqlite3_bind_text64(s, 5, textOf(value), value.size(), SQLITE_STATIC, SQLITE_UTF8);
  write(s, "save a string");
  cache(key, std::string(value));
}

void SqliteStore::remove(std::string_view key) {
  auto it = rows_.find(key);
  if (it == rows_.end() && !diskBehind_) return;
  sqlite3_stmt* s = delete_.get();
  sqlite3_bind_text64(s, 1, textOf(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  write(s, "delete a key");
  if (it != rows_.end()) rows_.erase(it);
}

void SqliteStore::removeAll() {
  if (rows_.empty() && !diskBehind_) return;
  write(deleteAll_.get(), "delete all keys");
  rows_.clear();
}

int SqliteStore::getInt(std::string_view key, int def) const {
  auto it = rows_.find(key);
  const int* v = it != rows_.end() ? std::get_if<int>(&it->second) : nullptr;
  return v ? *v : def;
}

float SqliteStore::getFloat(std::string_view key, float def) const {
  auto it = rows_.find(key);
  const float* v = it != rows_.end() ? std::get_if<float>(&it->second) : nullptr;
  return v ? *v : def;
}

std::string SqliteStore::getString(std::string_view key, std::string_view def) const {
  auto it = rows_.find(key);
  const std::string* v = it != rows_.end() ? std::get_if<std::string>(&it->second) : nullptr;
  return v ? *v : std::string(def);
}

bool SqliteStore::has(std::string_view key) const { return rows_.find(key) != rows_.end(); }

std::vector<StoreEntry> SqliteStore::entries() const {
  std::vector<StoreEntry> out;
  out.reserve(rows_.size());
  for (const auto& [key, value] : rows_) out.push_back({key, value});
  return out;
}

std::string defaultSavePath(const std::string& saveDirOrEmpty) {
  if (!saveDirOrEmpty.empty()) {
    return saveDirOrEmpty.back() == '/' ? saveDirOrEmpty + "save.db" : saveDirOrEmpty + "/save.db";
  }
  char* pref = SDL_GetPrefPath("ropeswing", "ropeswing");
  if (!pref) {
    log::warn(std::string("no user data folder (") + SDL_GetError() + "); the save file goes to ./save.db");
    return "save.db";
  }
  std::string path = std::string(pref) + "save.db";
  SDL_free(pref);
  return path;
}

}  // namespace eng
