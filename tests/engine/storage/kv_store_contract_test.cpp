// The behaviour every KeyValueStore shares, run against the memory store and the SQLite store.
// Each check runs twice: on the live store, and again after reopen(), which for the SQLite store
// closes the file and reads it back (for the memory store it keeps the same object).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/storage/kv_store.h"
#include "engine/storage/sqlite_store.h"
#include "tests/engine/storage/store_test_util.h"

namespace eng {
namespace {

struct MemoryMaker {
  static constexpr bool kPersists = false;
  std::unique_ptr<KeyValueStore> make(const test::TempDir&) { return std::make_unique<MemoryStore>(); }
};

struct SqliteMaker {
  static constexpr bool kPersists = true;
  std::unique_ptr<KeyValueStore> make(const test::TempDir& dir) {
    auto store = SqliteStore::open(dir.file("save.db"));
    EXPECT_NE(dynamic_cast<SqliteStore*>(store.get()), nullptr) << "fell back to memory";
    return store;
  }
};

template <class Maker>
class StoreContract : public ::testing::Test {
 protected:
  StoreContract() : store_(maker_.make(dir_)) {}

  KeyValueStore& store() { return *store_; }
  void reopen() {
    if (!Maker::kPersists) return;
    store_.reset();  // closes the file before it is opened again
    store_ = maker_.make(dir_);
  }
  // Runs `check` on the live store, then after a reopen.
  template <class Check>
  void liveAndReopened(Check check) {
    {
      SCOPED_TRACE("live");
      check(store());
    }
    reopen();
    {
      SCOPED_TRACE("reopened");
      check(store());
    }
  }

  test::TempDir dir_;
  Maker maker_;
  std::unique_ptr<KeyValueStore> store_;
};

using Makers = ::testing::Types<MemoryMaker, SqliteMaker>;
class MakerNames {
 public:
  template <class T>
  static std::string GetName(int) {
    return std::is_same_v<T, MemoryMaker> ? "Memory" : "Sqlite";
  }
};
TYPED_TEST_SUITE(StoreContract, Makers, MakerNames);

TYPED_TEST(StoreContract, TypedGetGivesDefaultForMissingKeyOrOtherType) {
  this->store().setInt("i", 7);
  this->store().setFloat("f", 2.5f);
  this->store().setString("s", "text");
  struct Row {
    const char* key;
    int asInt;
    float asFloat;
    const char* asString;
  };
  // Defaults are -1 / -1.f / "def", so a wrong 0 or "" cannot pass for one.
  const Row rows[] = {
      {"i", 7, -1.f, "def"},        {"f", -1, 2.5f, "def"}, {"s", -1, -1.f, "text"},
      {"missing", -1, -1.f, "def"}, {"I", -1, -1.f, "def"},  // keys are case-sensitive
  };
  this->liveAndReopened([&](KeyValueStore& s) {
    for (const Row& r : rows) {
      SCOPED_TRACE(r.key);
      EXPECT_EQ(s.getInt(r.key, -1), r.asInt);
      EXPECT_EQ(s.getFloat(r.key, -1.f), r.asFloat);
      EXPECT_EQ(s.getString(r.key, "def"), r.asString);
    }
  });
}

TYPED_TEST(StoreContract, ValuesRoundTripExactly) {
  const struct {
    const char* key;
    float value;
  } floats[] = {{"tenth", 0.1f}, {"tiny", -1e-30f}, {"max", 3.4028235e38f}, {"min-normal", 1.17549435e-38f}};
  for (const auto& f : floats) this->store().setFloat(f.key, f.value);
  this->store().setInt("int-max", 2147483647);
  this->store().setInt("int-min", -2147483647 - 1);
  this->store().setString("empty", std::string_view{});  // an empty view has a null data pointer
  this->store().setString("nul", std::string("a\0b", 3));
  this->liveAndReopened([&](KeyValueStore& s) {
    for (const auto& f : floats) EXPECT_EQ(s.getFloat(f.key), f.value) << f.key;
    EXPECT_EQ(s.getInt("int-max"), 2147483647);
    EXPECT_EQ(s.getInt("int-min"), -2147483647 - 1);
    EXPECT_TRUE(s.has("empty"));
    EXPECT_EQ(s.getString("empty", "def"), "");
    EXPECT_EQ(s.getString("nul"), std::string("a\0b", 3));
  });
}

TYPED_TEST(StoreContract, SettingAnotherTypeReplacesTheValue) {
  this->store().setInt("k", 1);
  this->store().setString("k", "one");
  this->store().setFloat("g", 1.f);
  this->store().setInt("g", 2);
  this->liveAndReopened([&](KeyValueStore& s) {
    EXPECT_EQ(s.getInt("k", -1), -1);
    EXPECT_EQ(s.getString("k"), "one");
    EXPECT_EQ(s.getFloat("g", -1.f), -1.f);
    EXPECT_EQ(s.getInt("g"), 2);
    EXPECT_EQ(s.entries().size(), 2u);
  });
}

TYPED_TEST(StoreContract, HasRemoveAndRemoveAll) {
  KeyValueStore& s = this->store();
  EXPECT_FALSE(s.has("a"));
  s.setInt("a", 1);
  s.setString("b", "2");
  s.setFloat("c", 3.f);
  s.remove("b");
  s.remove("never-set");  // a no-op, not an error
  this->liveAndReopened([&](KeyValueStore& st) {
    EXPECT_TRUE(st.has("a"));
    EXPECT_FALSE(st.has("b"));
    EXPECT_EQ(st.getString("b", "gone"), "gone");
    EXPECT_TRUE(st.has("c"));
  });

  this->store().removeAll();
  this->liveAndReopened([&](KeyValueStore& st) {
    EXPECT_TRUE(st.entries().empty());
    EXPECT_FALSE(st.has("a"));
  });

  // Still usable after clearing.
  this->store().setInt("a", 5);
  this->liveAndReopened([&](KeyValueStore& st) { EXPECT_EQ(st.getInt("a"), 5); });
}

TYPED_TEST(StoreContract, KeysAndValuesAreStoredVerbatim) {
  const std::vector<std::string> keys = {
      "",
      "it's",
      "say \"hi\"",
      "'); DROP TABLE kv; --",
      "a' OR '1'='1",
      "%_*?[]\\",
      "line\nbreak\ttab",
      "\xE2\x98\x86 star",
      std::string("a\0b", 3),
      "a",  // must not collide with the key above holding a NUL
      "A",
      std::string(1000, 'x'),
  };
  for (const std::string& k : keys) this->store().setString(k, "v:" + k);
  this->liveAndReopened([&](KeyValueStore& s) {
    for (const std::string& k : keys) {
      SCOPED_TRACE(testing::PrintToString(k));
      EXPECT_TRUE(s.has(k));
      EXPECT_EQ(s.getString(k), "v:" + k);
    }
    EXPECT_EQ(s.entries().size(), keys.size());
  });
}

TYPED_TEST(StoreContract, EntriesAreSortedByKeyWithTheirValues) {
  this->store().setString("b", "bee");
  this->store().setInt("a2", 2);
  this->store().setFloat("B", 0.5f);
  this->store().setInt("a", 1);
  this->store().setInt("\xC3\xA9", 9);  // a byte above 0x7f sorts after ASCII
  this->store().setInt("", 0);
  const std::vector<StoreEntry> expected = {{"", 0},        {"B", 0.5f}, {"a", 1}, {"a2", 2}, {"b", std::string("bee")},
                                            {"\xC3\xA9", 9}};
  this->liveAndReopened([&](KeyValueStore& s) {
    std::vector<StoreEntry> got = s.entries();
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].key, expected[i].key) << "at " << i;
      EXPECT_EQ(got[i].value, expected[i].value) << "at " << i;
    }
  });
}

}  // namespace
}  // namespace eng
