// The save store against a disk that misbehaves: I/O errors, a full disk, locks, kills in the middle of a group
// of writes, and a damaged index that only the full integrity check sees. Also: which writes reach the disk.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/storage/sqlite_store.h"
#include "tests/engine/storage/fault_vfs.h"
#include "tests/engine/storage/store_test_util.h"

namespace eng {
namespace {
namespace fs = std::filesystem;
using test::FaultVfs;
using test::FileOp;
using test::readFile;
using test::TempDir;
using test::writeFile;

SqliteStore* asSqlite(KeyValueStore* s) { return dynamic_cast<SqliteStore*>(s); }

// A save as the game leaves it: a few keys, closed cleanly.
void writeSave(const std::string& path) {
  auto store = SqliteStore::open(path);
  ASSERT_NE(asSqlite(store.get()), nullptr);
  store->setString("Coin", "120");
  store->setInt("PlayCount", 7);
  store->setFloat("SEOnOff", 1.f);
}

// One way the disk can fail while the save is opened: the operation, on which file, and the code it gives.
struct OpenFault {
  const char* name;
  FileOp op;
  const char* fileSuffix;  // "" for the database itself
  int rc;
  bool readable;  // the save can still be read without a lock or shared memory, so the session shows it
};

const OpenFault kOpenFaults[] = {
    {"disk I/O error reading the file", FileOp::Read, "", SQLITE_IOERR_READ, false},
    {"full disk growing the shared memory", FileOp::ShmMap, "", SQLITE_IOERR_SHMSIZE, true},
    {"full disk creating the journal", FileOp::Open, "-wal", SQLITE_CANTOPEN, true},
    {"file locked by another program", FileOp::Lock, "", SQLITE_BUSY, true},
    {"I/O error taking the lock", FileOp::Lock, "", SQLITE_IOERR_LOCK, true},
};

class StoreOpenFault : public testing::TestWithParam<OpenFault> {};

TEST_P(StoreOpenFault, KeepsTheSaveInPlaceAndPlaysOnFromMemory) {
  const OpenFault& f = GetParam();
  TempDir dir;
  const std::string path = dir.file("save.db");
  writeSave(path);
  const std::string before = readFile(path);
  int injected = 0;
  std::unique_ptr<KeyValueStore> store;
  std::string log;
  {
    FaultVfs vfs([&](FileOp op, const std::string& file) {
      if (op != f.op || file != path + f.fileSuffix) return SQLITE_OK;
      ++injected;
      return f.rc;
    });
    testing::internal::CaptureStderr();
    store = SqliteStore::open(path);
    log = testing::internal::GetCapturedStderr();
  }
  ASSERT_GT(injected, 0) << "the fault never happened";
  EXPECT_EQ(asSqlite(store.get()), nullptr) << "opened in spite of the fault";
  EXPECT_EQ(readFile(path), before);
  EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
  // Said once, naming the file.
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  EXPECT_NE(log.find(path), std::string::npos) << log;
  EXPECT_NE(log.find("not being saved"), std::string::npos) << log;

  // The session shows the save it could not open for writing, or nothing of it when it cannot be read.
  EXPECT_EQ(store->getString("Coin"), f.readable ? "120" : "");
  EXPECT_EQ(store->getInt("PlayCount"), f.readable ? 7 : 0);
  EXPECT_EQ(store->getFloat("SEOnOff"), f.readable ? 1.f : 0.f);
  store->setString("Coin", "5");  // the session plays on
  EXPECT_EQ(store->getString("Coin"), "5");

  // With the disk well again, the next start has the save as it was.
  store = SqliteStore::open(path);
  ASSERT_NE(asSqlite(store.get()), nullptr);
  EXPECT_EQ(store->getString("Coin"), "120");
  EXPECT_EQ(store->getInt("PlayCount"), 7);
}

std::string caseName(const char* name) {
  std::string n;
  for (char c : std::string(name)) n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return n;
}

INSTANTIATE_TEST_SUITE_P(Cases, StoreOpenFault, testing::ValuesIn(kOpenFaults),
                         [](const testing::TestParamInfo<OpenFault>& info) { return caseName(info.param.name); });

// A damage SQLite does report still moves the file aside, through the same layer.
TEST(StoreOpenFault, ACorruptReadStillMovesTheFileAside) {
  TempDir dir;
  const std::string path = dir.file("save.db");
  writeSave(path);
  std::unique_ptr<KeyValueStore> store;
  {
    bool once = true;  // the fresh file that takes its place reads well
    FaultVfs vfs([&](FileOp op, const std::string& file) {
      if (op != FileOp::Read || file != path || !once) return SQLITE_OK;
      once = false;
      return SQLITE_CORRUPT;
    });
    testing::internal::CaptureStderr();
    store = SqliteStore::open(path);
    testing::internal::GetCapturedStderr();
    EXPECT_NE(asSqlite(store.get()), nullptr);
    store.reset();  // its files belong to the layer, which goes at the end of this scope
  }
  EXPECT_TRUE(fs::exists(path + ".corrupt-1"));
}

// The disk fills up during play: one warning, the session keeps its values, and once there is room again the
// next write of a value that never reached the disk is written although the session already shows it.
TEST(StoreWriteFault, AFullDiskLosesNothingOnceThereIsRoomAgain) {
  TempDir dir;
  const std::string path = dir.file("save.db");
  writeSave(path);
  bool full = false;
  FaultVfs vfs([&](FileOp op, const std::string&) {
    return full && (op == FileOp::Write || op == FileOp::Truncate) ? SQLITE_FULL : SQLITE_OK;
  });
  auto store = SqliteStore::open(path);
  ASSERT_NE(asSqlite(store.get()), nullptr);
  full = true;
  testing::internal::CaptureStderr();
  store->setString("Coin", "130");
  store->setInt("PlayCount", 8);
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  EXPECT_EQ(store->getString("Coin"), "130");
  full = false;
  store->setString("Coin", "130");
  store->setInt("PlayCount", 8);
  store.reset();
  store = SqliteStore::open(path);
  EXPECT_EQ(store->getString("Coin"), "130");
  EXPECT_EQ(store->getInt("PlayCount"), 8);
}

// ---- groups of writes ----

// A booking: five keys that belong together.
void book(KeyValueStore& s, int n) {
  StoreBatch batch(s);
  s.setString("Coin", std::to_string(120 + n));
  s.setInt("PlayCount", 7 + n);
  s.setString("TotalScore", std::to_string(1000 * n));
  s.setString("HighScore", std::to_string(30 + n));
  s.setFloat("Bonus", float(n));
}

// Kills a child process at each file write of one booking in turn (no destructor, no close): every kill leaves
// the booking whole or absent.
TEST(StoreBatchKill, AKillAtAnyWriteLeavesAllOrNoneOfTheBatch) {
  TempDir dir;
  const std::string path = dir.file("save.db");
  int killedAt = 0;
  for (int k = 1; k < 200; ++k) {
    std::error_code ec;
    for (const char* f : {"", "-wal", "-shm"}) fs::remove(path + f, ec);
    writeSave(path);
    {
      auto s = SqliteStore::open(path);
      book(*s, 0);
    }
    fflush(nullptr);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      std::atomic<bool> armed{false};
      int writes = 0;
      FaultVfs vfs([&](FileOp op, const std::string&) {
        if (armed && op == FileOp::Write && ++writes == k) _exit(9);
        return SQLITE_OK;
      });
      auto s = SqliteStore::open(path);
      armed = true;
      book(*s, 1);
      _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    auto s = SqliteStore::open(path);
    ASSERT_NE(asSqlite(s.get()), nullptr);
    const bool booked = s->getInt("PlayCount") == 8;
    SCOPED_TRACE("killed at write " + std::to_string(k) + (booked ? ", booked" : ", not booked"));
    EXPECT_EQ(s->getString("Coin"), booked ? "121" : "120");
    EXPECT_EQ(s->getString("TotalScore"), booked ? "1000" : "0");
    EXPECT_EQ(s->getString("HighScore"), booked ? "31" : "30");
    EXPECT_EQ(s->getFloat("Bonus"), booked ? 1.f : 0.f);
    EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
    if (WEXITSTATUS(status) == 0) break;  // the booking needed fewer than k writes
    killedAt = k;
  }
  EXPECT_GE(killedAt, 1) << "no write was ever interrupted";
}

// A batch the disk refuses goes whole: never just part of it.
TEST(StoreBatch, AFailedWriteDropsTheWholeBatchFromTheDisk) {
  TempDir dir;
  const std::string path = dir.file("save.db");
  writeSave(path);
  {
    auto s = SqliteStore::open(path);
    book(*s, 0);
  }
  int writes = 0;
  bool armed = false;
  FaultVfs vfs([&](FileOp op, const std::string&) {
    // The batch's pages reach the file at its commit: the disk is full right then.
    return armed && op == FileOp::Write && ++writes == 1 ? SQLITE_FULL : SQLITE_OK;
  });
  auto s = SqliteStore::open(path);
  testing::internal::CaptureStderr();
  armed = true;
  {
    StoreBatch batch(*s);
    s->setString("Coin", "121");
    s->setInt("PlayCount", 8);
    s->setString("TotalScore", "1000");
  }
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(s->getInt("PlayCount"), 8);  // the session has it
  armed = false;
  s.reset();
  s = SqliteStore::open(path);
  EXPECT_EQ(s->getString("Coin"), "120");
  EXPECT_EQ(s->getInt("PlayCount"), 7);
  EXPECT_EQ(s->getString("TotalScore"), "0");
}

// ---- which writes happen ----

TEST(StoreCommits, AnUnchangedValueIsNoWriteAndABatchIsOneCommit) {
  TempDir dir;
  auto owned = SqliteStore::open(dir.file("save.db"));
  SqliteStore* s = asSqlite(owned.get());
  ASSERT_NE(s, nullptr);
  s->setInt("NowLife", 3);
  s->setFloat("SEOnOff", 1.f);
  s->setString("Coin", "120");
  std::uint64_t c = s->commits();

  for (int i = 0; i < 100; ++i) {
    s->setInt("NowLife", 3);
    s->setFloat("SEOnOff", 1.f);
    s->setString("Coin", "120");
    s->remove("absent");
  }
  EXPECT_EQ(s->commits(), c) << "rewrites of the same values committed";

  struct Change {
    const char* what;
    void (*apply)(SqliteStore&);
  };
  const Change changes[] = {
      {"int", [](SqliteStore& st) { st.setInt("NowLife", 4); }},
      {"same number as a float", [](SqliteStore& st) { st.setFloat("NowLife", 4.f); }},
      {"float", [](SqliteStore& st) { st.setFloat("SEOnOff", 0.f); }},
      {"negative zero", [](SqliteStore& st) { st.setFloat("SEOnOff", -0.f); }},
      {"string", [](SqliteStore& st) { st.setString("Coin", "121"); }},
      {"new key", [](SqliteStore& st) { st.setInt("Fresh", 0); }},
      {"remove", [](SqliteStore& st) { st.remove("Fresh"); }},
  };
  for (const Change& ch : changes) {
    ch.apply(*s);
    EXPECT_EQ(s->commits(), ++c) << ch.what;
  }
  book(*s, 1);
  EXPECT_EQ(s->commits(), ++c) << "a batch of five changes";
  book(*s, 1);
  EXPECT_EQ(s->commits(), c) << "the same batch again";
  s->removeAll();
  EXPECT_EQ(s->commits(), ++c);
  s->removeAll();
  EXPECT_EQ(s->commits(), c) << "clearing an empty store";

  owned.reset();
  auto back = SqliteStore::open(dir.file("save.db"));
  EXPECT_TRUE(back->entries().empty());
}

// ---- the start-up check ----

// A key index whose order is broken: every row still reads and the quick check passes, but an upsert can miss the
// old row and add a second one under the same key. Only the full integrity check finds it.
TEST(StoreIntegrity, AnIndexDamageThatTheQuickCheckMissesMovesTheFileAside) {
  TempDir dir;
  const std::string path = dir.file("save.db");
  {
    auto s = SqliteStore::open(path);
    s->setInt("Apple", 1);
    s->setString("Coin", "5");
    s->setString("HighScore", "30");
    s->setInt("NowLife", 3);
  }
  std::string bytes = readFile(path);
  size_t at = bytes.find("Coin");
  ASSERT_NE(at, std::string::npos);
  bytes.replace(at, 4, "Poin");  // now sorts after NowLife, but sits before HighScore
  writeFile(path, bytes);

  auto check = [&](const char* pragma) {
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    std::string first;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, pragma, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
      first = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return first;
  };
  ASSERT_EQ(check("PRAGMA quick_check"), "ok") << "the fixture no longer shows the gap";
  ASSERT_NE(check("PRAGMA integrity_check"), "ok");

  std::unique_ptr<KeyValueStore> store;
  testing::internal::CaptureStderr();
  store = SqliteStore::open(path);
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(asSqlite(store.get()), nullptr);
  EXPECT_TRUE(store->entries().empty());
  EXPECT_EQ(readFile(path + ".corrupt-1"), bytes);
  EXPECT_NE(log.find("integrity"), std::string::npos) << log;
}

}  // namespace
}  // namespace eng
