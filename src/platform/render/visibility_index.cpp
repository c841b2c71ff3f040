/*
 * Files renderers in a hash map of grid cells, with a separate list for those that don't suit
 * cells, and answers box queries from both. Adding a renderer, changing its look or moving its
 * transform only queues work. Update drains the queues and refiles what changed cells, so a Query
 * sees the grid as the last Update left it. The cell range and list slots kept on each renderer
 * must agree with the lists here.
 */
#include "platform/render/visibility_index.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/render/grid_cells.h"
#include "platform/render/renderer.h"

namespace umb {

using grid_cells::CellOf;
using grid_cells::Key;
using grid_cells::kMaxSpan;

VisibilityIndex::VisibilityIndex() { Transform::SetWatcher(kWatchChannel, this); }

// The watcher is unset first, then each record is unhooked from its transform before it is
// deleted, so no transform keeps a pointer to freed memory.
VisibilityIndex::~VisibilityIndex() {
  Transform::SetWatcher(kWatchChannel, nullptr);
  _held.ForEach([](Held* h) {
    h->owner->setWatchRecord(kWatchChannel, nullptr);
    delete h;
  });
}

void VisibilityIndex::TransformGone(Transform* t) {
  // Keeps Update from walking a dead transform. Its renderers stay filed, and Remove copes with
  // the record being gone.
  _moved.Remove(t);
  if (Held* h = HeldOnIfAny(t)) {
    t->setWatchRecord(kWatchChannel, nullptr);
    _held.erase(h);
    delete h;
  }
}

VisibilityIndex& VisibilityIndex::Instance() {
  static VisibilityIndex index;
  return index;
}

VisibilityIndex::CellRange VisibilityIndex::RangeOf(const BoundsBox& b) {
  Vec3 lo = b.min(), hi = b.max();
  return {CellOf(lo.x), CellOf(lo.y), CellOf(hi.x), CellOf(hi.y)};
}

void VisibilityIndex::Add(Renderer* r) {
  if (r->_indexed) return;
  r->_indexed = true;
  Transform* t = r->transform();
  Held* h = HeldOnIfAny(t);
  // The first renderer on a transform creates the record and starts the watch; later ones join its
  // list. Remove leaves the record in place even when the list runs empty.
  if (!h) {
    h = new Held;
    h->owner = t;
    t->setWatchRecord(kWatchChannel, h);
    _held.insert(h);
    t->Watch(kWatchChannel);
  }
  h->renderers.push_back(r);
  // Placed at the next update: a renderer is often switched on before its object is put where it belongs.
  BoundsChanged(r);
}

void VisibilityIndex::Remove(Renderer* r) {
  if (!r->_indexed) return;
  if (Held* h = HeldOnIfAny(r->transform()))
    h->renderers.erase(std::remove(h->renderers.begin(), h->renderers.end(), r), h->renderers.end());
  Unplace(r);
  if (r->_changedSlot >= 0) {
    // The last entry fills the gap: removing A from [A, B, C] leaves [C, B], with C at slot 0.
    // Resetting r's slot afterwards also covers r being the last entry itself.
    Renderer* last = _changed.back();
    _changed[static_cast<std::size_t>(r->_changedSlot)] = last;
    last->_changedSlot = r->_changedSlot;
    _changed.pop_back();
    r->_changedSlot = -1;
  }
  r->_indexed = false;
}

void VisibilityIndex::BoundsChanged(Renderer* r) {
  // The slot doubles as the queued mark, so repeated changes before an Update queue a renderer
  // once.
  if (!r->_indexed || r->_changedSlot >= 0) return;
  r->_changedSlot = static_cast<int>(_changed.size());
  _changed.push_back(r);
}

void VisibilityIndex::Place(Renderer* r) {
  CellRange c{};
  bool always = !r->boundsFollowTransform();
  if (!always) {
    c = RangeOf(r->bounds());
    // The range is inclusive, so exactly kMaxSpan cells along an axis still go in the grid.
    always = c.x1 - c.x0 >= kMaxSpan || c.y1 - c.y0 >= kMaxSpan;
  }
  if (always) {
    r->_alwaysSlot = static_cast<int>(_always.size());
    _always.push_back(r);
    return;
  }
  r->_cellX0 = c.x0, r->_cellY0 = c.y0, r->_cellX1 = c.x1, r->_cellY1 = c.y1;
  for (int y = c.y0; y <= c.y1; ++y)
    for (int x = c.x0; x <= c.x1; ++x) _cells[Key(x, y)].push_back(r);
}

void VisibilityIndex::Unplace(Renderer* r) {
  if (r->_alwaysSlot >= 0) {
    Renderer* last = _always.back();
    _always[static_cast<std::size_t>(r->_alwaysSlot)] = last;
    last->_alwaysSlot = r->_alwaysSlot;
    _always.pop_back();
    r->_alwaysSlot = -1;
    return;
  }
  for (int y = r->_cellY0; y <= r->_cellY1; ++y)
    for (int x = r->_cellX0; x <= r->_cellX1; ++x) {
      auto it = _cells.find(Key(x, y));
      if (it == _cells.end()) continue;
      auto& list = it->second;
      auto at = std::find(list.begin(), list.end(), r);
      if (at != list.end()) {
        *at = list.back();
        list.pop_back();
      }
      // Dropping empty lists keeps _cells.size() a count of populated cells, which Query relies
      // on.
      if (list.empty()) _cells.erase(it);
    }
  // An empty range marks the renderer as unplaced for the test in Update.
  r->_cellX1 = r->_cellX0 - 1;
}

void VisibilityIndex::Update() {
  std::vector<Renderer*>& again = _again;
  again.swap(_changed);
  _changed.clear();
  // With its slot left set, a renderer would look still queued and BoundsChanged would ignore it.
  for (Renderer* r : again) r->_changedSlot = -1;
  // A move moves everything below it; only watched transforms hold renderers.
  std::vector<Transform*>& stack = _stack;
  _moved.Take(stack);
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    if (Held* h = HeldOnIfAny(t)) again.insert(again.end(), h->renderers.begin(), h->renderers.end());
    for (Transform* child : t->children())
      if (child->watched(kWatchChannel)) stack.push_back(child);
  }
  // The renderers lie scattered in memory and each is first touched here: ask for a few ahead.
  constexpr std::size_t kAhead = 8;
  for (std::size_t i = 0; i < again.size(); ++i) {
    if (i + kAhead < again.size()) {
      __builtin_prefetch(again[i + kAhead]);
      __builtin_prefetch(&again[i + kAhead]->_indexed);
    }
    Renderer* r = again[i];
    if (!r->_indexed) continue;
    bool placed = r->_alwaysSlot >= 0 || r->_cellX1 >= r->_cellX0;
    if (!placed) {
      Place(r);
      continue;
    }
    if (r->_alwaysSlot >= 0 && !r->boundsFollowTransform()) continue;
    // An oversized renderer is refiled whenever it comes up, since it may have shrunk. One that
    // stopped following its transform gets an empty range, which matches no placed one and so
    // sends it to _always.
    CellRange now = r->boundsFollowTransform() ? RangeOf(r->bounds()) : CellRange{};
    if (r->_alwaysSlot < 0 && now.x0 == r->_cellX0 && now.y0 == r->_cellY0 && now.x1 == r->_cellX1 &&
        now.y1 == r->_cellY1)
      continue;
    Unplace(r);
    Place(r);
  }
  again.clear();
}

void VisibilityIndex::Query(const BoundsBox& box, std::vector<Renderer*>& out) {
  // A fresh stamp per query lets a renderer listed in several cells be taken once.
  ++_queryStamp;
  auto take = [&](Renderer* r) {
    if (r->_queryStamp == _queryStamp) return;
    r->_queryStamp = _queryStamp;
    out.push_back(r);
  };
  for (Renderer* r : _always) take(r);
  CellRange c = RangeOf(box);
  // A view far larger than the grid's populated part is faster walked cell list by cell list.
  long long cells = static_cast<long long>(c.x1 - c.x0 + 1) * (c.y1 - c.y0 + 1);
  // With 500 populated cells, a box over 100 by 100 cells gives 10,000 > 2,000, so the map is
  // walked.
  if (cells > static_cast<long long>(_cells.size()) * 4) {
    for (auto& [key, list] : _cells) {
      // x is in the upper half of the key and y in the lower, where 0xFFFFFFFF reads back as -1.
      int x = static_cast<int>(key >> 32), y = static_cast<int>(static_cast<std::uint32_t>(key));
      if (x < c.x0 || x > c.x1 || y < c.y0 || y > c.y1) continue;
      for (Renderer* r : list) take(r);
    }
    return;
  }
  for (int y = c.y0; y <= c.y1; ++y)
    for (int x = c.x0; x <= c.x1; ++x) {
      auto it = _cells.find(Key(x, y));
      if (it == _cells.end()) continue;
      for (Renderer* r : it->second) take(r);
    }
}

}  // namespace umb
