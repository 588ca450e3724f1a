#pragma once
// The save store on disk: one SQLite file, one table, every write committed at once.
// All rows are cached in memory, so reads never touch the disk.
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
  // Always gives a working store. The file and its folders are created if missing. A file that is
  // corrupt, has another schema or cannot be opened for writing is renamed to `<path>.corrupt-<N>`
  // (never deleted) and a fresh store is made in its place. If no file can be used at all, the
  // result is a MemoryStore: the game runs, but nothing outlives the process. Each case gets one
  // warning line naming the file.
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

  const std::string& path() const { return path_; }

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
    bool busy = false;  // another process holds the file: it is not ours to move aside
  };
  // One try at opening `path` as a save store; on failure `fail` says why.
  static std::unique_ptr<SqliteStore> tryOpen(const std::string& path, Failure& fail);
  // The steps after the file is open; each fills `fail` and returns false when it goes wrong.
  bool checkAndSetUp(Failure& fail);
  bool load(Failure& fail);
  bool write(sqlite3_stmt* s, const char* what);
  void cache(std::string_view key, StoreValue v);

  std::string path_;
  Db db_;  // declared first so it closes after the statements are finalised
  Stmt upsert_;
  Stmt delete_;
  Stmt deleteAll_;
  Rows rows_;
  bool writeFailing_ = false;  // warn once per run of failures, not once per write
};

// Where the save file lives: `<saveDir>/save.db`, or with no folder given, the user's data
// folder for this game (SDL's pref path).
std::string defaultSavePath(const std::string& saveDirOrEmpty);

}  // namespace eng
