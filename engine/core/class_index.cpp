/*
 * Learns each component class once and answers lookups by type from what it learnt. classOf gives
 * a class its index, readBases enters it in the family of each public base, and flatten notes
 * where those bases lie; a class whose records cannot be read goes to unsorted_ instead. add and
 * remove keep live components in linked lists by class, which first and all walk, casting only
 * where the records left the answer open. Probing relies on table sizes that are powers of two and
 * on a free slot being left, or it would not end.
 */
#include "engine/core/class_index.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

#if defined(__GLIBCXX__)
#include <cxxabi.h>
#endif

#include "engine/core/object.h"

namespace eng {
namespace {

// The shift drops low bits that alignment leaves alike from one record to the next.
size_t addressSlot(const void* p, size_t size) {
  return size_t((reinterpret_cast<std::uintptr_t>(p) >> 4) * 0x9e3779b97f4a7c15ull) & (size - 1);
}

size_t hashSlot(size_t hash, size_t size) { return size_t(hash * 0x9e3779b97f4a7c15ull) & (size - 1); }

// Doubles an open-addressing table (entries are indices + 1) once it is half full.
template <class Slot>
void growIfFull(std::vector<int>& table, size_t entries, Slot slotOf) {
  // Called before an insert, with entries not yet counting the new one: a table of 1024 takes 512
  // entries and doubles before the 513th. Slots found earlier are void afterwards, so callers
  // probe again.
  if (2 * (entries + 1) <= table.size()) return;
  std::vector<int> old;
  old.swap(table);
  table.assign(old.size() * 2, 0);
  for (int e : old) {
    if (e == 0) continue;
    size_t i = slotOf(e - 1, table.size());
    while (table[i] != 0) i = (i + 1) & (table.size() - 1);
    table[i] = e;
  }
}

std::atomic<bool> gReadTypeRecords{true};

}  // namespace

void ClassIndex::setReadTypeRecords(bool on) { gReadTypeRecords = on; }

namespace {
std::vector<const std::type_info*>& listedClasses() {
  // Built on first use, because list runs during static initialisation, when a global vector here
  // might not exist yet.
  static std::vector<const std::type_info*> list;
  return list;
}
}  // namespace

void ClassIndex::list(const std::type_info& t) { listedClasses().push_back(&t); }

void ClassIndex::learnListed() {
  for (const std::type_info* t : listedClasses()) (void)classOf(*t);
}

ClassIndex::ClassIndex() {
  // A game has a few hundred classes of component and bases: the tables never grow below that.
  classes_.reserve(512);
  classTable_.assign(1024, 0);
  families_.reserve(1024);
  members_.reserve(4096);
  flat_.reserve(4096);
  familyTable_.assign(2048, 0);
  casts_.resize(4096);
  queries_.reserve(256);
  seenRecords_.reserve(1024);
  seenTable_.assign(2048, 0);
}

int ClassIndex::newQuery() {
  static std::atomic<int> next{0};
  return next++;
}

int ClassIndex::classOf(const std::type_info& t) {
  // Keyed by the record's address: should one class have two records (one per shared library), it gets two
  // lists, each sorted on its own.
  for (size_t i = addressSlot(&t, classTable_.size());; i = (i + 1) & (classTable_.size() - 1)) {
    const int e = classTable_[i];
    if (e == 0) break;
    if (classes_[size_t(e - 1)].type == &t) return e - 1;
  }
  growIfFull(classTable_, classes_.size(),
             [this](int k, size_t size) { return addressSlot(classes_[size_t(k)].type, size); });
  size_t i = addressSlot(&t, classTable_.size());
  while (classTable_[i] != 0) i = (i + 1) & (classTable_.size() - 1);
  const int k = int(classes_.size());
  classes_.push_back({&t});
  classTable_[i] = k + 1;
  classes_[size_t(k)].basesKnown = readBases(t, k);
  if (!classes_[size_t(k)].basesKnown) unsorted_.push_back(k);
  else flatten(k);
  return k;
}

int ClassIndex::familyOf(const std::type_info& t, size_t hash, bool make) {
  for (size_t i = hashSlot(hash, familyTable_.size());; i = (i + 1) & (familyTable_.size() - 1)) {
    const int e = familyTable_[i];
    if (e == 0) break;
    const Family& f = families_[size_t(e - 1)];
    if (f.hash == hash && *f.type == t) return e - 1;
  }
  // Queries pass make as false, so merely asking for a type creates no family.
  if (!make) return -1;
  growIfFull(familyTable_, families_.size(),
             [this](int k, size_t size) { return hashSlot(families_[size_t(k)].hash, size); });
  size_t i = hashSlot(hash, familyTable_.size());
  while (familyTable_[i] != 0) i = (i + 1) & (familyTable_.size() - 1);
  const int f = int(families_.size());
  families_.push_back({&t, hash, -1});
  familyTable_[i] = f + 1;
  return f;
}

int ClassIndex::familyOfRecord(const std::type_info& t) {
  for (size_t i = addressSlot(&t, seenTable_.size());; i = (i + 1) & (seenTable_.size() - 1)) {
    const int e = seenTable_[i];
    if (e == 0) break;
    if (seenRecords_[size_t(e - 1)].type == &t) return seenRecords_[size_t(e - 1)].family;
  }
  // Families are keyed by the name's hash and compared as type records, so that two records of one type (one
  // per shared library) still make one family.
  const int f = familyOf(t, t.hash_code(), true);
  growIfFull(seenTable_, seenRecords_.size(),
             [this](int k, size_t size) { return addressSlot(seenRecords_[size_t(k)].type, size); });
  size_t i = addressSlot(&t, seenTable_.size());
  while (seenTable_[i] != 0) i = (i + 1) & (seenTable_.size() - 1);
  seenRecords_.push_back({&t, f});
  seenTable_[i] = int(seenRecords_.size());
  return f;
}

bool ClassIndex::readBases(const std::type_info& t, int cls) {
#if defined(__GLIBCXX__)
  if (!gReadTypeRecords) return false;
  // Not to be used past the recursion below, which may add families and move the vector's storage.
  Family& f = families_[size_t(familyOfRecord(t))];
  // A class's bases are all read at once, so a second visit of this family finds the class at its head.
  if (f.head >= 0 && members_[size_t(f.head)].cls == cls) {
    // Reached twice can mean one shared virtual base or two separate copies; members_ does not
    // tell them apart, so lookups cast each component.
    members_[size_t(f.head)].ask = true;
  } else {
    members_.push_back({cls, false, f.head});
    f.head = int(members_.size() - 1);
  }
  // The record's own dynamic type tells the shape of the class: this one means a single public,
  // non-virtual base at offset 0, which is why flatten passes its offset on unchanged.
  if (typeid(t) == typeid(abi::__si_class_type_info))
    return readBases(*static_cast<const abi::__si_class_type_info&>(t).__base_type, cls);
  if (typeid(t) == typeid(abi::__vmi_class_type_info)) {
    const auto& vmi = static_cast<const abi::__vmi_class_type_info&>(t);
    for (unsigned i = 0; i < vmi.__base_count; ++i)
      if (vmi.__base_info[i].__is_public_p() && !readBases(*vmi.__base_info[i].__base_type, cls)) return false;
    return true;
  }
  return typeid(t) == typeid(abi::__class_type_info);  // a class without bases
#else
  (void)t;
  (void)cls;
  return false;
#endif
}

// Walks the bases depth first and stores a family and byte offset for each place a base occurs, so
// a base that occurs twice has two entries. If a cast stays open, or the class does not hold
// exactly one Component, the entries are dropped and flatEnd stays -1.
void ClassIndex::flatten(int cls) {
#if defined(__GLIBCXX__)
  struct Walk {
    ClassIndex& index;
    int component;
    int components = 0;
    std::ptrdiff_t toComponent = 0;
    bool settled = true;
    void operator()(const std::type_info& r, std::ptrdiff_t at) {
      const int f = index.familyOfRecord(r);
      index.flat_.push_back({f, int(at)});
      if (f == component) ++components, toComponent = at;
      if (typeid(r) == typeid(abi::__si_class_type_info)) {
        (*this)(*static_cast<const abi::__si_class_type_info&>(r).__base_type, at);
      } else if (typeid(r) == typeid(abi::__vmi_class_type_info)) {
        const auto& vmi = static_cast<const abi::__vmi_class_type_info&>(r);
        for (unsigned i = 0; i < vmi.__base_count; ++i) {
          const auto& b = vmi.__base_info[i];
          // For a virtual base the record's offset locates a vtable entry, not the base itself, so
          // it cannot be added to the running offset.
          if (!b.__is_public_p() || b.__is_virtual_p()) settled = false;
          else (*this)(*b.__base_type, at + b.__offset());
        }
      } else if (typeid(r) != typeid(abi::__class_type_info)) {
        settled = false;
      }
    }
  };
  const int begin = int(flat_.size());
  Walk walk{*this, familyOfRecord(typeid(Component))};
  walk(*classes_[size_t(cls)].type, 0);
  Class& k = classes_[size_t(cls)];
  if (!walk.settled || walk.components != 1) {
    flat_.resize(size_t(begin));
    return;
  }
  k.flatBegin = begin;
  k.flatEnd = int(flat_.size());
  k.toComponent = int(walk.toComponent);
#else
  (void)cls;
#endif
}

int ClassIndex::castFromRecords(int query, const std::type_info& t, int cls) {
  const Class& k = classes_[size_t(cls)];
  if (k.flatEnd < 0) return kAskCast;
  // Families are by type, as dynamic_cast compares: no family, no class derives from T.
  const int target = queryFor(query, t).family;
  // Learning the component's class put all its public bases into families, so a T without one is
  // not among them.
  if (target < 0) return kNoCast;
  int found = 0, offset = 0;
  for (int i = k.flatBegin; i < k.flatEnd; ++i)
    if (flat_[size_t(i)].family == target) ++found, offset = flat_[size_t(i)].offset;
  if (found > 1) return kAskCast;  // ambiguous: dynamic_cast refuses it
  // Offsets count from the start of the whole object, the cast from its Component: with T at 0 and
  // the Component at 8, the result is -8.
  return found == 0 ? kNoCast : offset - k.toComponent;
}

// typeid gives the class as constructed so far, so the component must be complete by now; class_
// is then kept and later calls do nothing.
void ClassIndex::note(Component& c) {
  if (c.class_ < 0) c.class_ = classOf(typeid(c));
}

// New members go in front, so a list's order says nothing about object age; first and all compare
// serials instead. owner_ must already be set, for its serial_.
void ClassIndex::add(Component& c) {
  note(c);
  Class& k = classes_[size_t(c.class_)];
  c.prevOfClass_ = nullptr;
  c.nextOfClass_ = k.head;
  if (k.head) k.head->prevOfClass_ = &c;
  k.head = &c;
  k.oldest = std::min(k.oldest, c.owner_->serial_);
}

void ClassIndex::remove(Component& c) {
  Class& k = classes_[size_t(c.class_)];
  if (c.prevOfClass_) c.prevOfClass_->nextOfClass_ = c.nextOfClass_;
  else k.head = c.nextOfClass_;
  if (c.nextOfClass_) c.nextOfClass_->prevOfClass_ = c.prevOfClass_;
  c.prevOfClass_ = c.nextOfClass_ = nullptr;
  // oldest is not raised while members remain: a bound too low costs first an extra cast, but one
  // too high would hide an older object.
  if (!k.head) k.oldest = ~0ull;
}

ClassIndex::Query& ClassIndex::queryFor(int query, const std::type_info& t) {
  // Query numbers are shared by all indexes, so this one may be behind. Growing voids references
  // returned by earlier calls.
  if (queries_.size() <= size_t(query)) queries_.resize(size_t(query) + 1);
  Query& q = queries_[size_t(query)];
  if (!q.started) {
    q.started = true;
    q.hash = t.hash_code();
  }
  // Until some class derives from T, T has no family (yet: a family, once made, stays).
  if (q.family < 0) q.family = familyOf(t, q.hash, false);
  return q;
}

ClassIndex::Query& ClassIndex::prepare(int query, const std::type_info& t) {
  Query& q = queryFor(query, t);
  // seen remembers how far this query has read unsorted_, so each class is handed over once. T's
  // own class matches without a cast.
  for (; q.seen < unsorted_.size(); ++q.seen) {
    const int cls = unsorted_[q.seen];
    if (classes_[size_t(cls)].type == &t) q.match.push_back(cls);
    else q.unknown.push_back(cls);
  }
  return q;
}

bool ClassIndex::counts(const Component& c, bool includeInactive) {
  const GameObject* o = c.owner_;
  return !c.isDestroying() && !o->isDestroying() && (includeInactive || o->activeInHierarchy());
}

const GameObject* ClassIndex::first(int query, const std::type_info& t, IsA isA, bool includeInactive) {
  Query& q = prepare(query, t);
  const GameObject* best = nullptr;
  auto scan = [&](int cls, bool ask) {
    for (const Component* c = classes_[size_t(cls)].head; c; c = c->nextOfClass_)
      if (counts(*c, includeInactive) && (!best || c->owner_->serial_ < best->serial_) && (!ask || isA(*c)))
        best = c->owner_;
  };
  if (q.family >= 0)
    for (int m = families_[size_t(q.family)].head; m >= 0; m = members_[size_t(m)].next)
      scan(members_[size_t(m)].cls, members_[size_t(m)].ask);
  for (int cls : q.match) scan(cls, false);
  // A class not cast yet matters only if it may hold an object older than the best so far.
  std::erase_if(q.unknown, [&](int cls) {
    const Class& k = classes_[size_t(cls)];
    // Returning false keeps the class for a later call. With a best serial of 40, a class whose
    // oldest is 55 stays uncast.
    if (!k.head || (best && k.oldest >= best->serial_)) return false;
    // Members of one class share a dynamic type, so casting one settles the class for this query
    // for good.
    if (!isA(*k.head)) return true;
    q.match.push_back(cls);
    scan(cls, false);
    return true;
  });
  return best;
}

std::vector<const GameObject*>& ClassIndex::all(int query, const std::type_info& t, IsA isA,
                                                bool includeInactive) {
  Query& q = prepare(query, t);
  std::erase_if(q.unknown, [&](int cls) {
    const Component* member = classes_[size_t(cls)].head;
    if (!member) return false;
    if (isA(*member)) q.match.push_back(cls);
    return true;
  });
  // One buffer serves every query, so the next call overwrites a list the caller still holds.
  std::vector<const GameObject*>& out = owners_;
  out.clear();
  auto collect = [&](int cls, bool ask) {
    for (const Component* c = classes_[size_t(cls)].head; c; c = c->nextOfClass_)
      if (counts(*c, includeInactive) && (!ask || isA(*c))) out.push_back(c->owner_);
  };
  if (q.family >= 0)
    for (int m = families_[size_t(q.family)].head; m >= 0; m = members_[size_t(m)].next)
      collect(members_[size_t(m)].cls, members_[size_t(m)].ask);
  for (int cls : q.match) collect(cls, false);
  std::sort(out.begin(), out.end(), [](const GameObject* a, const GameObject* b) { return a->serial_ < b->serial_; });
  // An object with two matching components was collected twice; sorting put the copies side by
  // side, as unique needs.
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// Makes no check for an existing pair, so it belongs after a miss in findCast. With 4096 slots the
// 2049th cast doubles the table, which keeps free slots for findCast to stop at.
void ClassIndex::addCast(int query, int cls, int offset) {
  if (2 * (castCount_ + 1) > casts_.size()) {
    std::vector<Cast> old(casts_.size() * 2);
    old.swap(casts_);
    for (const Cast& k : old) {
      if (k.query < 0) continue;
      size_t i = castSlot(k.query, k.cls) & (casts_.size() - 1);
      while (casts_[i].query >= 0) i = (i + 1) & (casts_.size() - 1);
      casts_[i] = k;
    }
  }
  size_t i = castSlot(query, cls) & (casts_.size() - 1);
  while (casts_[i].query >= 0) i = (i + 1) & (casts_.size() - 1);
  casts_[i] = {query, cls, offset};
  ++castCount_;
}

}  // namespace eng
