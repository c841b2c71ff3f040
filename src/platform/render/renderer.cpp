/*
 * Keeps the list of switched-on renderers and passes their changes to the visibility index and the
 * view watches. OnEnable appends to the list and remembers the slot, OnDisable empties that slot
 * without moving the others, and All closes the holes and renumbers the slots before handing the
 * list out.
 */
#include "platform/render/renderer.h"

#include <algorithm>

#include "platform/render/sorting_layers.h"
#include "platform/render/view_watch.h"
#include "platform/render/visibility_index.h"

namespace umb {

namespace {
// Switched-on renderers in the order they were switched on; one switched off leaves a hole until the list is
// next read or the holes are many.
struct Registry {
  std::vector<Renderer*> list;
  std::size_t holes = 0;
  std::uint64_t nextOrder = 0;
};
Registry& Reg() {
  static Registry r;
  return r;
}
}  // namespace

const std::vector<Renderer*>& Renderer::All() {
  Registry& reg = Reg();
  if (reg.holes) {
    std::size_t n = 0;
    for (Renderer* r : reg.list)
      if (r) (reg.list[n] = r)->_slot = n, ++n;
    reg.list.resize(n);
    reg.holes = 0;
  }
  return reg.list;
}

void Renderer::BoundsChanged() {
  if (_registered) VisibilityIndex::Instance().BoundsChanged(this);
  if (_viewFollowers) ViewWatch::Instance().BoundsChanged(this);
}

Renderer::~Renderer() {
  // Without this the registry would keep a pointer to a dead renderer.
  if (_registered) OnDisable();
  if (_viewFollowers) ViewWatch::Instance().RendererDestroyed(this);
}

const std::string& Renderer::sortingLayerName() const { return SortingLayers::NameOf(_sortingLayer); }
void Renderer::setSortingLayerName(const std::string& name) { _sortingLayer = SortingLayers::IdOf(name); }

void Renderer::OnEnable() {
  if (_registered) return;
  Registry& reg = Reg();
  _enableOrder = ++reg.nextOrder;
  _slot = reg.list.size();
  reg.list.push_back(this);
  _registered = true;
  VisibilityIndex::Instance().Add(this);
}

void Renderer::OnDisable() {
  _visibleIn = 0;
  if (!_registered) return;
  Registry& reg = Reg();
  reg.list[_slot] = nullptr;
  // Closing holes costs a walk over the list, so it waits for more than 64 holes that fill over
  // half of it: 65 holes in a list of 129 do, in 130 not.
  if (++reg.holes > 64 && reg.holes * 2 > reg.list.size()) All();
  _registered = false;
  VisibilityIndex::Instance().Remove(this);
}

}  // namespace umb
