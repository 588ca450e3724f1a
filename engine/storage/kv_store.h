#pragma once
// The persistent key-value store: ints, floats and strings under string keys.
// Every set is written through at once.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace eng {

using StoreValue = std::variant<int, float, std::string>;

struct StoreEntry {
  std::string key;
  StoreValue value;
};

class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;
  // Typed reads: a key that is missing or holds another type gives the default.
  virtual int getInt(std::string_view key, int def = 0) const = 0;
  virtual float getFloat(std::string_view key, float def = 0.f) const = 0;
  virtual std::string getString(std::string_view key, std::string_view def = {}) const = 0;
  virtual void setInt(std::string_view key, int value) = 0;
  virtual void setFloat(std::string_view key, float value) = 0;
  virtual void setString(std::string_view key, std::string_view value) = 0;
  virtual bool has(std::string_view key) const = 0;
  virtual void remove(std::string_view key) = 0;
  virtual void removeAll() = 0;
  virtual std::vector<StoreEntry> entries() const = 0;  // sorted by key

  // Writes between beginBatch() and the matching commitBatch() reach the disk together: a process killed in
  // between leaves all of them or none. Batches nest; the outermost one commits. Prefer StoreBatch.
  virtual void beginBatch() {}
  virtual void commitBatch() {}
};

// One batch for the life of a scope: the writes of one booking land together or not at all.
class StoreBatch {
 public:
  explicit StoreBatch(KeyValueStore& s) : store_(s) { store_.beginBatch(); }
  ~StoreBatch() { store_.commitBatch(); }
  StoreBatch(const StoreBatch&) = delete;
  StoreBatch& operator=(const StoreBatch&) = delete;

 private:
  KeyValueStore& store_;
};

// In memory; for tests and as the fallback when no file can be used at all.
class MemoryStore final : public KeyValueStore {
 public:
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
 private:
  const StoreValue* find(std::string_view key) const;
  void put(std::string_view key, StoreValue v);
  std::vector<StoreEntry> items_;  // kept sorted by key
};

}  // namespace eng
