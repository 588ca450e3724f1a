/*
 * Keeps key-value entries in one vector sorted by key, with no duplicates. Lookups and single-key
 * edits start from the same binary search, and the setters go through put, so the order holds
 * without a sorting step and entries can hand out a plain copy.
 */
#include "engine/storage/kv_store.h"

#include <algorithm>
#include <utility>

namespace eng {
namespace {

// Items is const or not, so one helper serves lookups and edits.
template <class Items>
auto lowerBound(Items& items, std::string_view key) {
  return std::lower_bound(items.begin(), items.end(), key,
                          [](const StoreEntry& e, std::string_view k) { return std::string_view(e.key) < k; });
}

}  // namespace

const StoreValue* MemoryStore::find(std::string_view key) const {
  auto it = lowerBound(items_, key);
  // The search gives the first key not below the wanted one, so the equality test decides: among a
  // and c, b lands on c and counts as missing.
  return it != items_.end() && it->key == key ? &it->value : nullptr;
}

void MemoryStore::put(std::string_view key, StoreValue v) {
  auto it = lowerBound(items_, key);
  if (it != items_.end() && it->key == key) {
    // The new value may also change the entry's type.
    it->value = std::move(v);
  } else {
    // Inserting at the search position keeps the order.
    items_.insert(it, StoreEntry{std::string(key), std::move(v)});
  }
}

int MemoryStore::getInt(std::string_view key, int def) const {
  const StoreValue* v = find(key);
  const int* i = v ? std::get_if<int>(v) : nullptr;
  return i ? *i : def;
}

float MemoryStore::getFloat(std::string_view key, float def) const {
  const StoreValue* v = find(key);
  // Types are not converted: an int 3 read as a float gives def.
  const float* f = v ? std::get_if<float>(v) : nullptr;
  return f ? *f : def;
}

std::string MemoryStore::getString(std::string_view key, std::string_view def) const {
  const StoreValue* v = find(key);
  const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
  return s ? *s : std::string(def);
}

void MemoryStore::setInt(std::string_view key, int value) { put(key, value); }
void MemoryStore::setFloat(std::string_view key, float value) { put(key, value); }
void MemoryStore::setString(std::string_view key, std::string_view value) { put(key, std::string(value)); }

bool MemoryStore::has(std::string_view key) const { return find(key) != nullptr; }

void MemoryStore::remove(std::string_view key) {
  auto it = lowerBound(items_, key);
  if (it != items_.end() && it->key == key) items_.erase(it);
}

void MemoryStore::removeAll() { items_.clear(); }

std::vector<StoreEntry> MemoryStore::entries() const { return items_; }

}  // namespace eng
