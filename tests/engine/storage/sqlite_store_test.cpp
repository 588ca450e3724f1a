// What only the file-backed store does: durability, recovery from a bad file, fallbacks.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/storage/sqlite_store.h"
#include "tests/engine/storage/store_test_util.h"

namespace eng {
namespace {
namespace fs = std::filesystem;
using test::readFile;
using test::TempDir;
using test::writeFile;

// open() returns the base type whether it opened the file or fell back to memory, so the dynamic
// type is what tells the two apart.
bool isSqlite(const KeyValueStore* s) { return dynamic_cast<const SqliteStore*>(s) != nullptr; }

// Opens a store and returns what it printed to stderr.
std::string openCapturing(const std::string& path, std::unique_ptr<KeyValueStore>& out) {
  testing::internal::CaptureStderr();
  // The new store is opened before the one held in out is destroyed. Callers that want a true
  // close and reopen reset it first.
  out = SqliteStore::open(path);
  return testing::internal::GetCapturedStderr();
}

// Runs SQL on its own connection, as another process would.
void rawExec(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  // A failed assertion leaves only this helper, and the test that called it goes on.
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
  EXPECT_EQ(rc, SQLITE_OK) << (err ? err : "");
  // err stays null on success, and sqlite3_free accepts null.
  sqlite3_free(err);
  sqlite3_close(db);
}

// Reads one integer on its own read-only connection; -1 if there is none.
int rawInt(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_stmt* st = nullptr;
  int out = -1;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
    out = sqlite3_column_int(st, 0);
  }
  // Reached on failure too: finalize accepts a null statement, and a connection that failed to
  // open still has to be closed.
  sqlite3_finalize(st);
  sqlite3_close(db);
  return out;
}

TEST(SqliteStore, CreatesTheFileAndItsFolders) {
  TempDir dir;
  std::string path = dir.file("a/b/save.db");
  std::unique_ptr<KeyValueStore> store;
  std::string log = openCapturing(path, store);
  ASSERT_TRUE(isSqlite(store.get()));
  EXPECT_TRUE(fs::is_regular_file(path));
  EXPECT_EQ(log, "");  // a first run is not worth a warning
  store->setInt("k", 3);
  // The second store opens while the first is still alive, so the value must already be visible to
  // another connection without a close.
  store = SqliteStore::open(path);
  EXPECT_EQ(store->getInt("k"), 3);
}

// To SQLite a file of zero bytes is a valid, empty database, so it must not be treated as damaged
// or moved aside.
TEST(SqliteStore, AnEmptyFileIsUsedInPlace) {
  TempDir dir;
  std::string path = dir.file("save.db");
  writeFile(path, "");
  std::unique_ptr<KeyValueStore> store;
  EXPECT_EQ(openCapturing(path, store), "");
  ASSERT_TRUE(isSqlite(store.get()));
  EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
}

// No destructor runs in the killed child: whatever survives was committed by the set itself.
TEST(SqliteStoreDeathTest, AKilledProcessKeepsEveryCommittedWrite) {
  TempDir dir;
  std::string path = dir.file("save.db");
  // The temporary store closes at the end of this statement, so the parent holds no connection
  // when the child process starts.
  SqliteStore::open(path)->setString("gone", "x");
  // The block runs in a child process. SIGKILL cannot be caught, so no cleanup of any kind runs
  // there, and the parent then reads what reached the file. The removed key shows that deletions
  // are committed at once too.
  EXPECT_EXIT(
      {
        auto store = SqliteStore::open(path);
        store->setInt("coins", 120);
        store->setFloat("volume", 0.25f);
        store->setString("name", "Rose");
        store->remove("gone");
        std::raise(SIGKILL);
      },
      testing::KilledBySignal(SIGKILL), "");
  auto store = SqliteStore::open(path);
  EXPECT_EQ(store->getInt("coins"), 120);
  EXPECT_EQ(store->getFloat("volume"), 0.25f);
  EXPECT_EQ(store->getString("name"), "Rose");
  EXPECT_FALSE(store->has("gone"));
}

// Each case leaves something unusable at the save path.
struct BadFile {
  // Also becomes part of the test's name, after other characters are turned into underscores.
  const char* name;
  // Called with a path where nothing exists yet; it must leave a file or folder there, which the
  // test asserts.
  std::function<void(const std::string& path)> make;
};

void writeGarbage(const std::string& path) {
  std::string bytes;
  // A fixed pattern, so every run sees the same bytes: 7, 138, 13 and so on, which is not how a
  // SQLite file begins.
  for (int i = 0; i < 5000; ++i) bytes.push_back(char((i * 131 + 7) & 0xff));
  writeFile(path, bytes);
}

// A real save whose data pages are overwritten: the schema still reads, the integrity check fails.
void writeDamagedSave(const std::string& path) {
  {
    // The inner block closes the store before the file is read as plain bytes, so no open
    // connection still holds changes outside the main file.
    auto store = SqliteStore::open(path);
    for (int i = 0; i < 400; ++i) store->setString("key" + std::to_string(i), std::string(100, 'v'));
  }
  std::string bytes = readFile(path);
  // 400 values of 100 bytes make some 40 KB, well above the 24576 bytes asked for here, so the
  // overwritten range lies inside the file.
  ASSERT_GT(bytes.size(), 4096u * 6);
  // Bytes 16384 to 20479, which is the fifth page when pages are 4096 bytes. The start of the
  // file, with its header, stays as it was.
  for (size_t i = 4096 * 4; i < 4096 * 5; ++i) bytes[i] = char(0xa5);
  writeFile(path, bytes);
}

uint32_t bigEndian32(const std::string& b, size_t at) {
  // The cast to uint8_t comes before the widening, because a plain char above 0x7f may be negative
  // and would fill the upper bits with ones. The bytes 00 00 01 02 give 258.
  return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8 |
         uint32_t(uint8_t(b[at + 3]));
}

// A save whose list of free pages is broken: every row still reads, only the integrity check sees it.
void writeBrokenFreeList(const std::string& path) {
  {
    auto store = SqliteStore::open(path);
    for (int i = 0; i < 400; ++i) store->setString("key" + std::to_string(i), std::string(100, 'v'));
    store->removeAll();  // the pages go to the free list
    store->setInt("kept", 1);
  }
  std::string bytes = readFile(path);
  ASSERT_GE(bytes.size(), 100u);
  // The header stores the page size as two bytes, high byte first: 0x10 0x00 is 4096.
  uint32_t pageSize = uint32_t(uint8_t(bytes[16])) << 8 | uint8_t(bytes[17]);
  uint32_t trunk = bigEndian32(bytes, 32);  // first free-list trunk page
  // 0 would mean that there are no free pages, and page 1 holds the file header, so a usable trunk
  // is at least 2.
  ASSERT_GT(trunk, 1u);
  // Pages are numbered from 1, and a trunk page starts with the four-byte number of the next
  // trunk, followed by its count. For trunk 3 and pages of 4096 bytes the count is at 2 * 4096 + 4
  // = 8196.
  size_t count = size_t(trunk - 1) * pageSize + 4;  // how many leaf pages that trunk lists
  ASSERT_LT(count + 4, bytes.size());
  // The count becomes 0x7f7f7f7f, over two thousand million entries, far more than one page can
  // hold.
  for (size_t i = 0; i < 4; ++i) bytes[count + i] = char(0x7f);
  writeFile(path, bytes);
}

const BadFile kBadFiles[] = {
    {"broken free list", writeBrokenFreeList},
    {"garbage", writeGarbage},
    {"text", [](const std::string& p) { writeFile(p, "not a database, just a note\n"); }},
    {"damaged data page", writeDamagedSave},
    {"kv with other columns", [](const std::string& p) { rawExec(p, "CREATE TABLE kv(key TEXT, value BLOB)"); }},
    {"another program's database",
     [](const std::string& p) { rawExec(p, "CREATE TABLE scores(name TEXT, points INTEGER)"); }},
    {"our table plus a stranger's trigger",
     [](const std::string& p) {
       // The table by itself would be accepted, so the trigger is the only thing to object to.
       // Left in place it would empty the table after every insert, and saved values would vanish
       // without an error.
       rawExec(p,
               "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, ival INTEGER, fval REAL, "
               "sval TEXT);"
               "CREATE TRIGGER wipe AFTER INSERT ON kv BEGIN DELETE FROM kv; END;");
     }},
    {"a directory", [](const std::string& p) { fs::create_directories(fs::path(p) / "inside"); }},
};

class SqliteStoreBadFile : public testing::TestWithParam<BadFile> {};

TEST_P(SqliteStoreBadFile, IsMovedAsideAndAFreshStoreTakesItsPlace) {
  TempDir dir;
  std::string path = dir.file("save.db");
  GetParam().make(path);
  ASSERT_TRUE(fs::exists(path));
  bool wasDir = fs::is_directory(path);
  // A directory has no bytes to compare; its inner folder is checked after the move instead.
  std::string before = wasDir ? "" : readFile(path);

  std::unique_ptr<KeyValueStore> store;
  std::string log = openCapturing(path, store);

  ASSERT_TRUE(isSqlite(store.get()));
  EXPECT_TRUE(store->entries().empty());
  std::string aside = path + ".corrupt-1";
  ASSERT_TRUE(fs::exists(aside));
  if (wasDir) {
    EXPECT_TRUE(fs::is_directory(fs::path(aside) / "inside"));
  } else {
    // The bad file must be moved unchanged, byte for byte, so that something may still be
    // recovered from it.
    EXPECT_EQ(readFile(aside), before);
  }
  // One line that names both files.
  EXPECT_NE(log.find(path), std::string::npos) << log;
  EXPECT_NE(log.find(aside), std::string::npos) << log;
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;

  // The fresh store is a real one: it saves, and the next start finds it healthy.
  store->setInt("best", 42);
  // Closes the file first, so that the next open is a true restart and not a second connection
  // beside the first.
  store.reset();
  log = openCapturing(path, store);
  EXPECT_EQ(log, "");
  EXPECT_EQ(store->getInt("best"), 42);
  EXPECT_FALSE(fs::exists(path + ".corrupt-2"));
}

INSTANTIATE_TEST_SUITE_P(Cases, SqliteStoreBadFile, testing::ValuesIn(kBadFiles),
                         [](const testing::TestParamInfo<BadFile>& info) {
                           std::string n;
                           // Test names may hold only letters, digits and underscores, so "another
                           // program's database" becomes another_program_s_database. The cast
                           // matters because isalnum is undefined for negative values.
                           for (char c : std::string(info.param.name)) n += std::isalnum((unsigned char)c) ? c : '_';
                           return n;
                         });

TEST(SqliteStore, MovingAsideNeverOverwritesAnEarlierCopyAndTakesTheJournalAlong) {
  TempDir dir;
  std::string path = dir.file("save.db");
  writeFile(path + ".corrupt-1", "first bad save");
  // Number 2 has only a journal and no main file, yet it must count as taken, or the journal moved
  // below would overwrite it. The next free number is therefore 3.
  writeFile(path + ".corrupt-2-wal", "journal of the second");
  writeGarbage(path);
  // Left behind, this file would lie next to the fresh database under the very name SQLite uses
  // for that database's own journal.
  writeFile(path + "-wal", "stale journal");
  std::string before = readFile(path);

  auto store = SqliteStore::open(path);
  ASSERT_TRUE(isSqlite(store.get()));
  EXPECT_EQ(readFile(path + ".corrupt-1"), "first bad save");
  EXPECT_EQ(readFile(path + ".corrupt-2-wal"), "journal of the second");
  EXPECT_EQ(readFile(path + ".corrupt-3"), before);
  EXPECT_EQ(readFile(path + ".corrupt-3-wal"), "stale journal");
  store->setString("k", "v");
  EXPECT_EQ(SqliteStore::open(path)->getString("k"), "v");
}

TEST(SqliteStore, FallsBackToMemoryWhenNoFileCanBeMade) {
  TempDir dir;
  writeFile(dir.file("blocker"), "a file where the folder should be");
  // The parent of this path is a plain file, so the folder cannot be made and there is nothing to
  // move aside either.
  std::string path = dir.file("blocker/save.db");
  std::unique_ptr<KeyValueStore> store;
  std::string log = openCapturing(path, store);
  ASSERT_NE(store, nullptr);
  EXPECT_FALSE(isSqlite(store.get()));
  EXPECT_NE(log.find(path), std::string::npos) << log;
  EXPECT_NE(log.find("memory"), std::string::npos) << log;
  store->setInt("k", 1);  // the game still runs on it
  EXPECT_EQ(store->getInt("k"), 1);
  EXPECT_EQ(readFile(dir.file("blocker")), "a file where the folder should be");
}

TEST(SqliteStore, FallsBackToMemoryInAReadOnlyFolderAndLeavesTheBadFileThere) {
  TempDir dir;
  std::string path = dir.file("save.db");
  writeGarbage(path);
  std::string before = readFile(path);
  // Renaming a file needs write permission on its folder, so here the bad file can be neither
  // moved nor replaced.
  fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
  if (access(dir.path().c_str(), W_OK) == 0) GTEST_SKIP() << "this user writes to read-only folders (root)";

  std::unique_ptr<KeyValueStore> store;
  std::string log = openCapturing(path, store);
  EXPECT_FALSE(isSqlite(store.get()));
  EXPECT_NE(log.find("memory"), std::string::npos) << log;
  EXPECT_EQ(readFile(path), before);
  EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
}

// A read-only save may be a perfectly good one: it stays, and the session plays on from memory.
TEST(SqliteStore, AReadOnlySaveIsLeftWhereItIs) {
  TempDir dir;
  std::string path = dir.file("save.db");
  SqliteStore::open(path)->setInt("old", 1);
  // The folder stays writable, so moving the file aside would succeed. The store has to decide
  // against it because the file is merely read-only.
  fs::permissions(path, fs::perms::owner_read);
  if (access(path.c_str(), W_OK) == 0) GTEST_SKIP() << "this user writes to read-only files (root)";

  std::unique_ptr<KeyValueStore> store;
  std::string log = openCapturing(path, store);
  EXPECT_FALSE(isSqlite(store.get()));
  EXPECT_NE(log.find("read-only"), std::string::npos) << log;
  EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
  // Read over a separate read-only connection, which shows that the old value is still in the
  // file.
  EXPECT_EQ(rawInt(path, "SELECT ival FROM kv WHERE key = 'old'"), 1);
}

// A second copy of the game holding the file is no reason to throw the save away.
TEST(SqliteStore, AFileLockedByAnotherProcessIsLeftAlone) {
  TempDir dir;
  std::string path = dir.file("save.db");
  SqliteStore::open(path)->setInt("stars", 9);

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  // In WAL mode BEGIN EXCLUSIVE alone still lets other connections read; the exclusive locking
  // mode keeps them out as well. The store under test then cannot even look at the file.
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
            SQLITE_OK);
  std::unique_ptr<KeyValueStore> store;
  std::string log = openCapturing(path, store);
  // The lock has to go before the last check, which opens the same file again and expects the old
  // value.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  EXPECT_FALSE(isSqlite(store.get()));
  EXPECT_NE(log.find("in use"), std::string::npos) << log;
  EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
  EXPECT_EQ(SqliteStore::open(path)->getInt("stars"), 9);
}

// When the disk refuses a write the session goes on with the new value, with one warning.
TEST(SqliteStore, AFailedWriteWarnsOnceAndTheSessionKeepsTheValue) {
  TempDir dir;
  std::string path = dir.file("save.db");
  auto store = SqliteStore::open(path);
  store->setInt("a", 1);

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes the writer's place without changing anything, so the store's own writes
  // are refused although the file is healthy.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);  // holds the writer lock
  testing::internal::CaptureStderr();
  store->setInt("a", 2);
  store->setString("b", "x");
  std::string log = testing::internal::GetCapturedStderr();
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  EXPECT_NE(log.find(path), std::string::npos) << log;
  EXPECT_EQ(store->getInt("a"), 2);
  EXPECT_EQ(store->getString("b"), "x");

  store->setInt("c", 3);  // the lock is gone: writes reach the file again
  store.reset();
  store = SqliteStore::open(path);
  // The refused values lived only in memory and are not written later, even though the next set
  // succeeded: the file still has 1 for "a" and nothing for "b".
  EXPECT_EQ(store->getInt("a"), 1);
  EXPECT_FALSE(store->has("b"));
  EXPECT_EQ(store->getInt("c"), 3);
}

TEST(SqliteStore, UnreadableRowsAreSkippedAndTheRestKept) {
  TempDir dir;
  std::string path = dir.file("save.db");
  SqliteStore::open(path)->setInt("good", 1);
  // The values follow the column order key, type, ival, fval, sval. The first row claims to be
  // text but has none. The second holds 4294967296, which is 2 to the power 32: cut down to 32
  // bits it would turn into a believable 0, so the store has to check the range.
  rawExec(path,
          "INSERT INTO kv VALUES('str-without-text', 2, NULL, NULL, NULL);"
          "INSERT INTO kv VALUES('too-big', 0, 4294967296, NULL, NULL);");
  std::unique_ptr<KeyValueStore> store;
  std::string log = openCapturing(path, store);
  ASSERT_TRUE(isSqlite(store.get()));
  EXPECT_EQ(store->getInt("good"), 1);
  EXPECT_FALSE(store->has("str-without-text"));
  EXPECT_FALSE(store->has("too-big"));
  EXPECT_NE(log.find("2 unreadable"), std::string::npos) << log;
  EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
}

TEST(DefaultSavePath, UsesTheGivenFolder) {
  EXPECT_EQ(defaultSavePath("/tmp/run1"), "/tmp/run1/save.db");
  // A trailing slash must not be doubled in the result.
  EXPECT_EQ(defaultSavePath("/tmp/run1/"), "/tmp/run1/save.db");
}

TEST(DefaultSavePath, WithoutAFolderUsesTheUserDataFolder) {
  TempDir dir;
  const char* old = getenv("XDG_DATA_HOME");
  std::string saved = old ? old : "";
  setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
  std::string path = defaultSavePath("");
  // Put back before the checks, so a failure cannot leave the changed variable to later tests. An
  // unset variable is unset again rather than set to an empty string.
  if (old) {
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
  EXPECT_EQ(path, (dir.path() / "ropeswing" / "ropeswing" / "save.db").string());
  // None of the folders in this path were made by the test, so opening has to create them.
  EXPECT_TRUE(isSqlite(SqliteStore::open(path).get()));
}

}  // namespace
}  // namespace eng
