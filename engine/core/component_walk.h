#pragma once
// Calls `f` on every component of an object, as the engine's callbacks from outside the frame ticks (contacts,
// triggers, pointer reactions) must: over a snapshot, so components added by a handler wait for the next
// callback; skipping components destroyed or not yet created; stopping once the object is being destroyed or
// goes inactive. Disabled components are included (one may re-enable itself from a callback).
#include <cstddef>
#include <vector>

#include "engine/core/object.h"

namespace eng {

template <class F>
void forEachComponent(GameObject& obj, F&& f) {
  if (obj.isDestroying() || !obj.activeInHierarchy()) return;
  // The snapshot lives on the stack for the usual few components.
  constexpr size_t kInline = 12;
  const size_t n = obj.components().size();
  Ref<Component> inlineComps[kInline];
  std::vector<Ref<Component>> more;
  Ref<Component>* comps = inlineComps;
  if (n > kInline) {
    more.resize(n);
    comps = more.data();
  }
  for (size_t i = 0; i < n; ++i) comps[i].reset(obj.components()[i].get());
  for (size_t i = 0; i < n; ++i) {
    if (obj.isDestroying() || !obj.activeInHierarchy()) return;
    Component* c = comps[i].get();
    if (!c || c->isDestroying() || !c->created()) continue;
    f(*c);
  }
}

// Calls `f(T&)` on every T of `root` and its descendants, in getComponentsInChildren order, without building
// the list (for the per-frame and per-spawn callers that would otherwise take a fresh vector each time).
template <class T, class F>
void forEachInChildren(const GameObject& root, F&& f, bool includeInactive = false) {
  root.anyComponentInChildren<T>(
      [&](T& t) {
        f(t);
        return false;
      },
      includeInactive);
}

}  // namespace eng
