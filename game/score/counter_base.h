#pragma once
// A 64-bit count drawn as a row of up to ten digit objects. Each derived counter is its own scene singleton
// and shares one digit template per class.
#include <array>
#include <cstdint>
#include <string>

#include "engine/core/engine.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/object_base.h"
#include "game/data/count_limits.h"

namespace game {

template <class T>
class CounterBase : public MySingletonObjectBase<T> {
 public:
  static constexpr int kDigits = 10;

  std::int64_t Count = 0;
  std::int64_t CountThisLife = 0;  // added since the owner last reset it (a lost life)
  int ThisLoopgetCount = 0;        // Add calls since the last ThisLoopEnd
  int Type = 0;                    // 0 right-aligned, 1 left-aligned, 2 centred
  bool mIsHigherPriority = true;   // the more significant digit of each pair in front
  float NumberScale = 1;
  float mNumberSize = 0.4f;
  eng::Vec3 NumberOffset{0, 0, 0};
  std::string CountNumberSprite0, CountNumberSprite1, CountNumberSprite2, CountNumberSprite3, CountNumberSprite4,
      CountNumberSprite5, CountNumberSprite6, CountNumberSprite7, CountNumberSprite8, CountNumberSprite9;
  std::array<std::string, kDigits> CountNumberSprite{};
  std::array<eng::Ref<eng::GameObject>, kDigits> NumberObject{};
  std::array<int, kDigits> CountNumber{};
  static inline eng::Ref<eng::GameObject> NumberPrefab;  // "prefab/common/CountNumber", one per counter class

  // Sets every digit sprite path from one pattern with a "%d" in it ("font/digit_%d").
  void SetDigitSprites(const std::string& pattern) {
    std::string* f[kDigits] = {&CountNumberSprite0, &CountNumberSprite1, &CountNumberSprite2, &CountNumberSprite3,
                               &CountNumberSprite4, &CountNumberSprite5, &CountNumberSprite6, &CountNumberSprite7,
                               &CountNumberSprite8, &CountNumberSprite9};
    for (int d = 0; d < kDigits; ++d) {
      std::string s = pattern;
      if (auto p = s.find("%d"); p != std::string::npos) s.replace(p, 2, std::to_string(d));
      *f[d] = s;
    }
  }

  float step() const { return mNumberSize * NumberScale; }
  eng::SpriteRenderer* DigitRenderer(int i) const {
    eng::GameObject* o = NumberObject[size_t(i)].get();
    return o ? o->getComponentInChildren<eng::SpriteRenderer>(true) : nullptr;
  }

  virtual void Set(std::int64_t count, std::int64_t max) {
    if (count > max) count = max;
    Count = count;
    CountThisLife = count;
    calcCounter();
  }

  virtual void Add(std::int64_t count, std::int64_t max) {
    std::int64_t carried = count;
    if (Count + count > max) {
      carried = Count + count - max;
      Count = max;
    } else {
      Count += count;
    }
    CountThisLife = CountThisLife + carried > max ? max : CountThisLife + carried;
    ++ThisLoopgetCount;
    calcCounter();
  }

  // Puts `icon` `gap` units left of the leftmost shown digit (the result counters keep their icon there).
  void PlaceIconLeftOfDigits(eng::GameObject* icon, float gap) const {
    if (!icon) return;
    for (auto& d : NumberObject) {
      if (!d || !d->activeSelf()) continue;
      eng::Vec3 p = d->localPosition();
      p.x -= gap;
      icon->setLocalPosition(p);
      return;
    }
  }

  void Reset() {
    Count = 0;
    calcCounter();
  }
  void ThisLoopEnd() { ThisLoopgetCount = 0; }

  virtual void calcCounter() {
    if (!NumberObject[0]) return;  // before creation
    const float st = step();
    std::int64_t v = Count;
    float x = NumberOffset.x;
    for (int i = 0; i < kDigits; ++i) {
      const bool shown = i == 0 || v > 0;
      eng::GameObject* o = NumberObject[size_t(Type == 0 ? i : kDigits - 1 - i)].get();
      if (o) {
        o->setActive(shown);
        if (Type == 0 && shown) {
          o->setLocalPosition({x, 0, 0});
          x -= st;
        }
      }
      int d = int(v % 10);
      if (d < 0) d = -d;  // a negative count shows its last digit instead of indexing outside the sprites
      CountNumber[size_t(kDigits - 1 - i)] = d;
      v /= 10;
      if (o)
        if (auto* r = o->getComponentInChildren<eng::SpriteRenderer>(true)) r->sprite = CountNumberSprite[size_t(d)];
    }
    if (Type != 0) {
      int shownCount = 0;
      for (auto& r : NumberObject)
        if (r && r->activeSelf()) ++shownCount;
      x = Type == 1 ? NumberOffset.x : -float(shownCount) * st * 0.5f;
      for (auto& r : NumberObject) {
        if (!r || !r->activeSelf()) continue;
        r->setLocalPosition({x, 0, 0});
        x += st;
      }
    }
    const float dz = (Type == 0) == mIsHigherPriority ? -0.01f : 0.01f;
    for (int k = 0; k < kDigits; ++k) {
      eng::GameObject* o = NumberObject[size_t(k)].get();
      if (!o) continue;
      eng::Vec3 p = o->localPosition();
      p.z += float(k) * dz;
      o->setLocalPosition(p);
    }
  }

  void onSingletonCreate() override {
    if (!NumberPrefab) NumberPrefab = this->engine().resources().loadTemplate("prefab/common/CountNumber");
    eng::GameObject& self = this->gameObject();
    for (int i = 0; i < kDigits; ++i) {
      eng::GameObject* o = nullptr;
      if (eng::GameObject* tmpl = NumberPrefab.get()) {
        o = this->engine().instantiate(*tmpl, &self);
      } else {
        o = this->engine().createObject("CountNumber", &self);
        o->template addComponent<eng::SpriteRenderer>();
      }
      o->setLayer(self.layer());
      for (auto* ch : o->children()) ch->setLayer(self.layer());
      eng::Vec3 s = o->localScale();
      o->setLocalScale({NumberScale, NumberScale, s.z});
      NumberObject[size_t(i)] = o;
    }
    CountNumberSprite = {CountNumberSprite0, CountNumberSprite1, CountNumberSprite2, CountNumberSprite3,
                         CountNumberSprite4, CountNumberSprite5, CountNumberSprite6, CountNumberSprite7,
                         CountNumberSprite8, CountNumberSprite9};
    CountNumber = {};
    Reset();
  }
};

}  // namespace game
