#pragma once
// The scene's live components listed by class, so that finding the first T (or every T) walks the Ts instead
// of the whole scene: a scene build asks for every singleton while the scene fills up.
//
// Which classes hold Ts is learnt once per class. Where the runtime library declares the layout of its type
// records (GCC's), a class's public bases are read from them when the class is first seen, and every base
// keeps the list of the classes deriving from it. Elsewhere, a lookup casts one member of each class it has not
// sorted yet, and only when that class may hold an object older than the best found so far.
#include <climits>
#include <cstddef>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace eng {

class Component;
class GameObject;

class ClassIndex {
 public:
  ClassIndex();

  // A component registered with the engine (live), and one leaving it.
  void add(Component& c);
  void remove(Component& c);
  // Sorts the class of a component that is not live (a template's) ahead of its copies.
  void note(Component& c);

  using IsA = bool (*)(const Component&);
  template <class T>
  static bool isA(const Component& c) {
    if constexpr (std::is_base_of_v<T, Component>) return true;
    else return dynamic_cast<const T*>(&c) != nullptr;
  }
  // For tests of the other way: classes first seen while this is off are sorted by casting a member, as where the
  // type records cannot be read.
  static void setReadTypeRecords(bool on);

  // The component classes of the program, listed at start-up by their copy function (cloneAs), and learning them
  // all now, before the first scene: a scene build then finds each class instead of reading its bases.
  static void list(const std::type_info& t);
  void learnListed();
  template <class T>
  struct Listed {
    static inline const bool listed = (list(typeid(T)), true);
  };

  // One number per class asked for, the same in every engine.
  template <class T>
  static int query() {
    static const int id = newQuery();
    return id;
  }

  // Counting: the component and its object are not being destroyed, and the object is active unless asked.
  // The counting T whose object entered the scene first (its serial), and every object holding one, in that
  // order (a list kept for reuse: the caller empties it).
  const GameObject* first(int query, const std::type_info& t, IsA isA, bool includeInactive);
  std::vector<const GameObject*>& all(int query, const std::type_info& t, IsA isA, bool includeInactive);

  // dynamic_cast<T*>(&c) for a component registered here (live or a template's), learnt once per class of
  // component and T: getComponent asks it of every component it passes, for the same few pairs all the time.
  // Defined in object.h, which has Component.
  template <class T>
  T* cast(Component& c);

 private:
  struct Class {
    const std::type_info* type = nullptr;
    Component* head = nullptr;  // linked through the members' nextOfClass_
    // No member's object is older: a loose bound once members leave, reset when the last one does.
    unsigned long long oldest = ~0ull;
    bool basesKnown = false;
    // Every public base reached along non-virtual public bases, as flat_[flatBegin, flatEnd); flatEnd < 0 when
    // the records leave a cast open (a virtual or non-public base): then casts ask dynamic_cast.
    int flatBegin = 0, flatEnd = -1;
    int toComponent = 0;  // where the Component lies in the object
  };
  struct FlatBase {
    int family;
    int offset;
  };
  struct Member {
    int cls;
    bool ask;  // T is reached twice among the class's bases, so it may be ambiguous: cast to be sure
    int next;  // the family's next member in members_, -1 after the last
  };
  // A type and the classes that have it among their public bases (itself included), listed through members_.
  struct Family {
    const std::type_info* type = nullptr;
    size_t hash = 0;
    int head = -1;
  };
  struct Query {
    bool started = false;
    size_t hash = 0;
    int family = -1;
    size_t seen = 0;           // unsorted_[0, seen) are in `match` or `unknown`
    std::vector<int> match;    // classes without known bases found to hold Ts
    std::vector<int> unknown;  // not cast yet
  };
  // A learnt cast: how far the T lies from the component, or kNoCast. Open addressing on (query, cls).
  struct Cast {
    int query = -1;  // -1: a free slot
    int cls = 0;
    int offset = 0;
  };
  static constexpr int kNoCast = INT_MIN;
  static constexpr int kAskCast = INT_MIN + 1;  // the type records do not settle it: dynamic_cast does
  // The cast to `t` of a member of class `cls`, from the class's type records where they settle it: a class
  // deriving from T once, along public non-virtual bases, holds it at a fixed offset from its Component.
  int castFromRecords(int query, const std::type_info& t, int cls);
  void flatten(int cls);
  const Cast* findCast(int query, int cls) const {
    const size_t mask = casts_.size() - 1;
    for (size_t i = castSlot(query, cls) & mask;; i = (i + 1) & mask) {
      const Cast& k = casts_[i];
      if (k.query == query && k.cls == cls) return &k;
      if (k.query < 0) return nullptr;
    }
  }
  static size_t castSlot(int query, int cls) {
    return size_t((unsigned(query) * 0x9e3779b1u) ^ (unsigned(cls) * 0x85ebca6bu));
  }
  void addCast(int query, int cls, int offset);
  static int newQuery();
  int classOf(const std::type_info& t);
  bool readBases(const std::type_info& t, int cls);
  int familyOf(const std::type_info& t, size_t hash, bool make);
  int familyOfRecord(const std::type_info& t);
  // The query's slot, its type's hash and family noted on first use.
  Query& queryFor(int query, const std::type_info& t);
  Query& prepare(int query, const std::type_info& t);
  static bool counts(const Component& c, bool includeInactive);

  std::vector<Class> classes_;
  std::vector<int> classTable_;  // open addressing on the record's address: index into classes_ + 1, 0 free
  std::vector<int> unsorted_;    // the classes whose bases are not known, in the order seen
  std::vector<Family> families_;
  std::vector<Member> members_;
  std::vector<int> familyTable_;  // open addressing on the record's name hash: index into families_ + 1
  // Records met before, by address, so that a base that many classes share is hashed once.
  struct Seen {
    const std::type_info* type;
    int family;
  };
  std::vector<Seen> seenRecords_;
  std::vector<int> seenTable_;  // open addressing on the record's address: index into seenRecords_ + 1
  std::vector<Query> queries_;
  std::vector<const GameObject*> owners_;
  std::vector<Cast> casts_;  // a power of two long, at most half full
  size_t castCount_ = 0;
  std::vector<FlatBase> flat_;
};

}  // namespace eng
