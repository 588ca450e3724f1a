#pragma once
// The save store on disk: one SQLite file, one table, every write committed at once (or, inside a batch, with
// the batch). All rows are cached in memory, so reads never touch the disk, and a write of the value a key
// already holds is no write at all.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/storage/kv_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class SqliteStore final : public KeyValueStore {
  struct Private {
    explicit Private() = default;
  };

 public:
  // Always gives a working store. The file and its folders are created if missing. A file that SQLite
  // reports as damaged (or that is not a save store at all: another schema, a folder) is renamed to
  // `<path>.corrupt-<N>` (never deleted) and a fresh store is made in its place. Any other failure (an
  // I/O error, a full disk, a lock held by another process, a read-only file) says nothing about the
  // save, so the file stays where it is and the result is a MemoryStore holding whatever the file can still
  // give when read without writing: the game plays on with the player's progress on show, but nothing
  // outlives the process. Each case gets one warning line naming the file.
  static std::unique_ptr<KeyValueStore> open(const std::string& path);

  ~SqliteStore() override = default;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  int getInt(std::string_view key, int def = 0) const override;
  float getFloat(std::string_view key, float def = 0.f) const override;
  std::string getString(std::string_view key, std::string_view def = {}) const override;
  void setInt(std::string_view key, int value) override;
  void setFloat(std::string_view key, float value) override;
  void setString(std::string_view key, std::string_view value) override;
  bool has(std::string_view key) const override;
  void remove(std::string_view key) override;
  void removeAll() override;
  std::vector<StoreEntry> entries() const override;
  void beginBatch() override;
  void commitBatch() override;

  const std::string& path() const { return path_; }
  // Transactions SQLite has committed (or tried to) on this connection since it was opened.
  std::uint64_t commits() const { return commits_; }

  // Only open() makes these (the Private tag keeps the constructor out of reach).
  SqliteStore(Private, std::string path, sqlite3* db);

 private:
  struct DbCloser {
    void operator()(sqlite3* db) const;
  };
  struct StmtDeleter {
    void operator()(sqlite3_stmt* s) const;
  };
  using Db = std::unique_ptr<sqlite3, DbCloser>;
  using Stmt = std::unique_ptr<sqlite3_stmt, StmtDeleter>;
  using Rows = std::map<std::string, StoreValue, std::less<>>;

  struct Failure {
    std::string why;
    bool damaged = false;  // the file itself is bad (SQLite says so, or it is not a save store)
    bool busy = false;     // another process holds it
  };
  // One try at opening `path` as a save store; on failure `fail` says why.
  static std::unique_ptr<SqliteStore> tryOpen(const std::string& path, Failure& fail);
  // The steps after the file is open; each fills `fail` and returns false when it goes wrong.
  bool checkAndSetUp(Failure& fail);
  bool load(Failure& fail);
  bool write(sqlite3_stmt* s, const char* what);
  bool run(const char* sql, const char* what);
  void failedWrite(const char* what, int rc);
  // True when the key holds this value and the disk is known to hold it too.
  bool unchanged(std::string_view key, int v) const;
  bool unchanged(std::string_view key, float v) const;
  bool unchanged(std::string_view key, std::string_view v) const;
  void cache(std::string_view key, StoreValue v);

  std::string path_;
  Db db_;  // declared first so it closes after the statements are finalised
  Stmt upsert_;
  Stmt delete_;
  Stmt deleteAll_;
  Rows rows_;
  bool writeFailing_ = false;  // warn once per run of failures, not once per write
  bool diskBehind_ = false;    // a write was lost: the cache no longer says what the disk holds
  int batchDepth_ = 0;
  // A batch's transaction starts with its first real write, so a batch of unchanged values commits nothing.
  enum class Batch { Pending, Open, Lost } batch_ = Batch::Pending;
  std::uint64_t commits_ = 0;
};

// Where the save file lives: `<saveDir>/save.db`, or with no folder given, the user's data
// folder for this game (SDL's pref path).
std::string defaultSavePath(const std::string& saveDirOrEmpty);

}  // namespace eng
