#pragma once
#include "platform/engine/game_object.h"

namespace umb {

/// Finds the nearest enabled handler of kind H on `from` (a live object or null) or its parents.
template <typename H> H* FindEventHandler(GameObject* from, GameObject** owner = nullptr) {
  for (GameObject* go = from; go && !go->isDestroyed();
       go = go->transform()->parent() ? go->transform()->parent()->gameObject() : nullptr) {
    for (auto& c : go->components()) {
      if (c->isDestroyed() || !c->isActiveAndEnabled()) continue;
      if (auto* h = dynamic_cast<H*>(c.get())) {
        if (owner) *owner = go;
        return h;
      }
    }
  }
  return nullptr;
}

/// The handler of kind H on exactly this object (a live object or null), or nothing.
template <typename H> H* HandlerOn(GameObject* go) {
  if (!go || go->isDestroyed()) return nullptr;
  for (auto& c : go->components())
    if (!c->isDestroyed() && c->isActiveAndEnabled())
      if (auto* h = dynamic_cast<H*>(c.get())) return h;
  return nullptr;
}

}  // namespace umb
