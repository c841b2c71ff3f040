/*
 * Tells listeners when the renderer they follow comes into or leaves the view, without testing
 * every renderer on each pass. Follow ties an entry to a record on the renderer's transform, and
 * the change and destruction hooks mark entries dirty. Update does the work: it spreads movement
 * down to watched children, puts dirty entries into a grid of cells, tests the entries that might
 * have changed sides and only then calls the listeners, in order. Handles are entry indexes plus
 * one, and a gone entry stays until Unfollow frees its slot.
 */
#include "platform/render/view_watch.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/render/grid_cells.h"
#include "platform/render/renderer.h"

namespace umb {

using grid_cells::CellOf;
using grid_cells::Key;
using grid_cells::kMaxSpan;

ViewWatch::ViewWatch() { Transform::SetWatcher(kWatchChannel, this); }

// The watcher is taken off first and each transform's record cleared before it is deleted, so no
// transform is left pointing at a freed record.
ViewWatch::~ViewWatch() {
  Transform::SetWatcher(kWatchChannel, nullptr);
  _held.ForEach([](Held* h) {
    h->owner->setWatchRecord(kWatchChannel, nullptr);
    delete h;
  });
}

ViewWatch& ViewWatch::Instance() {
  // Never freed: components and renderers freed at exit still find it.
  static ViewWatch* watch = new ViewWatch;
  return *watch;
}

// The inside argument is what the listener already believes, so Update reports only a difference
// from it. A null renderer is accepted: the entry starts out gone and the next Update calls
// RendererGone.
std::uint32_t ViewWatch::Follow(const Renderer* renderer, Listener* listener, bool inside, std::uint64_t order) {
  std::uint32_t handle;
  if (!_free.empty()) {
    handle = _free.back();
    _free.pop_back();
  } else {
    _entries.emplace_back();
    handle = static_cast<std::uint32_t>(_entries.size());
  }
  // Taken only after _entries has grown, since growing may move every entry.
  Entry& e = At(handle);
  e = Entry{};
  e.used = true;
  e.listener = listener;
  e.order = order;
  e.renderer = renderer;
  if (renderer) {
    // Kept so that Update can ask whether the renderer is still live without reading the renderer
    // itself.
    e.key = renderer->liveKey();
    ++renderer->_viewFollowers;
    Transform* t = renderer->transform();
    Held* h = HeldOnIfAny(t);
    if (!h) {
      h = new Held;
      h->owner = t;
      t->setWatchRecord(kWatchChannel, h);
      _held.insert(h);
      t->Watch(kWatchChannel);
    }
    h->entries.push_back(handle);
    e.owner = t;
  } else {
    e.gone = true;
  }
  SetInside(handle, inside);
  MarkDirty(handle);
  return handle;
}

// Gives up the renderer's follower count, so it must run while the renderer can still be written
// to; the cleared pointers make a second call do nothing.
void ViewWatch::Forget(Entry& e) {
  if (e.renderer) --e.renderer->_viewFollowers;
  e.renderer = nullptr;
  e.owner = nullptr;
}

void ViewWatch::Unfollow(std::uint32_t handle) {
  if (handle == 0 || handle > _entries.size() || !At(handle).used) return;
  Entry& e = At(handle);
  // The owner is needed to find the record, so this comes before Forget clears it.
  if (e.owner)
    if (Held* h = HeldOnIfAny(e.owner)) h->entries.erase(std::remove(h->entries.begin(), h->entries.end(), handle), h->entries.end());
  Forget(e);
  Unplace(handle);
  SetInside(handle, false);
  // A listed dirty handle is skipped by the pass once unused; reusing the slot lists it again anyway.
  e.used = false;
  e.listener = nullptr;
  _free.push_back(handle);
}

void ViewWatch::MarkDirty(std::uint32_t handle) {
  Entry& e = At(handle);
  if (e.dirty) return;
  e.dirty = true;
  _dirty.push_back(handle);
}

void ViewWatch::BoundsChanged(const Renderer* r) {
  if (Held* h = HeldOnIfAny(r->transform()))
    for (std::uint32_t handle : h->entries)
      if (At(handle).renderer == r) MarkDirty(handle);
}

void ViewWatch::RendererDestroyed(const Renderer* r) {
  if (Held* h = HeldOnIfAny(r->transform()))
    for (std::uint32_t handle : h->entries) {
      Entry& e = At(handle);
      if (e.renderer != r) continue;
      Forget(e);
      e.gone = true;
      MarkDirty(handle);
    }
  // The handles stay listed on the transform until unfollowed; they no longer name a renderer.
}

void ViewWatch::TransformGone(Transform* t) {
  // Otherwise the next Update could take this transform from the moved set and read it after it is
  // gone.
  _moved.Remove(t);
  Held* h = HeldOnIfAny(t);
  if (!h) return;
  for (std::uint32_t handle : h->entries) {
    Entry& e = At(handle);
    Forget(e);
    e.gone = true;
    MarkDirty(handle);
  }
  t->setWatchRecord(kWatchChannel, nullptr);
  _held.erase(h);
  delete h;
}

void ViewWatch::SlotRemove(std::vector<std::uint32_t>& list, int& slot, std::vector<Entry>& entries, bool inside) {
  std::uint32_t last = list.back();
  list[static_cast<std::size_t>(slot)] = last;
  Entry& moved = entries[last - 1];
  (inside ? moved.insideSlot : moved.alwaysSlot) = slot;
  list.pop_back();
  // Has to come last: when the removed handle is itself the last one, the entry patched above is
  // this same entry, and its old index has just been written back.
  slot = -1;
}

void ViewWatch::SetInside(std::uint32_t handle, bool inside) {
  Entry& e = At(handle);
  e.inside = inside;
  if (inside && e.insideSlot < 0) {
    e.insideSlot = static_cast<int>(_inside.size());
    _inside.push_back(handle);
  } else if (!inside && e.insideSlot >= 0) {
    SlotRemove(_inside, e.insideSlot, _entries, true);
  }
}

void ViewWatch::Place(std::uint32_t handle) {
  Entry& e = At(handle);
  BoundsBox b = e.renderer->bounds();
  Vec3 lo = b.min(), hi = b.max();
  e.x0 = lo.x, e.y0 = lo.y, e.x1 = hi.x, e.y1 = hi.y;
  bool finite = std::isfinite(lo.x) && std::isfinite(lo.y) && std::isfinite(hi.x) && std::isfinite(hi.y);
  // An empty range, last below first, stands for being in no cell, as Unplace also leaves it.
  int cx0 = 0, cy0 = 0, cx1 = -1, cy1 = -1;
  bool always = !e.renderer->boundsFollowTransform() || !finite;
  if (!always) {
    cx0 = CellOf(lo.x), cy0 = CellOf(lo.y), cx1 = CellOf(hi.x), cy1 = CellOf(hi.y);
    // A box spanning too many cells goes on the list tested every pass rather than into each of
    // them.
    always = cx1 - cx0 >= kMaxSpan || cy1 - cy0 >= kMaxSpan;
  }
  if (always) {
    if (e.cx1 >= e.cx0) Unplace(handle);
    if (e.alwaysSlot < 0) {
      e.alwaysSlot = static_cast<int>(_always.size());
      _always.push_back(handle);
    }
    return;
  }
  if (e.alwaysSlot >= 0) SlotRemove(_always, e.alwaysSlot, _entries, false);
  if (cx0 == e.cx0 && cy0 == e.cy0 && cx1 == e.cx1 && cy1 == e.cy1) return;
  Unplace(handle);
  e.cx0 = cx0, e.cy0 = cy0, e.cx1 = cx1, e.cy1 = cy1;
  for (int y = cy0; y <= cy1; ++y)
    for (int x = cx0; x <= cx1; ++x) _cells[Key(x, y)].push_back(handle);
}

void ViewWatch::Unplace(std::uint32_t handle) {
  Entry& e = At(handle);
  if (e.alwaysSlot >= 0) SlotRemove(_always, e.alwaysSlot, _entries, false);
  for (int y = e.cy0; y <= e.cy1; ++y)
    for (int x = e.cx0; x <= e.cx1; ++x) {
      auto it = _cells.find(Key(x, y));
      if (it == _cells.end()) continue;
      auto& list = it->second;
      auto at = std::find(list.begin(), list.end(), handle);
      if (at != list.end()) {
        *at = list.back();
        list.pop_back();
      }
      // Keeps _cells.size() a count of occupied cells, which Update uses to pick how to search.
      if (list.empty()) _cells.erase(it);
    }
  e.cx0 = 0, e.cy0 = 0, e.cx1 = -1, e.cy1 = -1;
}

void ViewWatch::Update(const View& view) {
  ++_stamp;
  // What moved moves everything below it; only watched transforms hold followed renderers.
  std::vector<Transform*>& stack = _stack;
  _moved.Take(stack);
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    if (Held* h = HeldOnIfAny(t))
      for (std::uint32_t handle : h->entries) MarkDirty(handle);
    for (Transform* child : t->children())
      if (child->watched(kWatchChannel)) stack.push_back(child);
  }
  std::vector<std::uint32_t>& tests = _tests;
  tests.clear();
  auto take = [&](std::uint32_t handle) {
    Entry& e = At(handle);
    if (!e.used || e.stamp == _stamp) return;
    e.stamp = _stamp;
    tests.push_back(handle);
  };
  std::vector<std::uint32_t>& dirty = _dirtyTaken;
  dirty.clear();
  // Swapped out so that marks made from here on wait for the next pass.
  dirty.swap(_dirty);
  for (std::uint32_t handle : dirty) {
    Entry& e = At(handle);
    e.dirty = false;
    if (!e.used) continue;
    if (!e.gone && !IsLiveKey(e.key)) {
      // Destroyed this frame but not yet freed: gone now, as a live reference would say.
      Forget(e);
      e.gone = true;
    }
    if (e.gone) Unplace(handle);
    else Place(handle);
    take(handle);
  }
  for (std::size_t i = 0; i < _always.size(); ++i) {
    Entry& e = At(_always[i]);
    // Bounds that do not follow the transform are not kept current by the movement walk above, so
    // they are read afresh on each pass.
    if (!e.gone && IsLiveKey(e.key) && e.renderer->boundsFollowTransform() == false) {
      BoundsBox b = e.renderer->bounds();
      e.x0 = b.min().x, e.y0 = b.min().y, e.x1 = b.max().x, e.y1 = b.max().y;
    }
    take(_always[i]);
  }
  // An entry may now lie in no cell of the view, so the ones last inside are always tested, or
  // their leaving would go unnoticed.
  for (std::size_t i = 0; i < _inside.size(); ++i) take(_inside[i]);
  if (!view.any) {
    // No box: everything is inside, so only those not yet told so need a look.
    for (std::size_t i = 0; i < _entries.size(); ++i)
      if (_entries[i].used && !_entries[i].inside) take(static_cast<std::uint32_t>(i + 1));
  } else {
    int x0 = CellOf(view.x0), y0 = CellOf(view.y0), x1 = CellOf(view.x1), y1 = CellOf(view.y1);
    long long cells = static_cast<long long>(x1 - x0 + 1) * (y1 - y0 + 1);
    // Takes the shorter search: a view over 1000 cells with 200 occupied exceeds 800, so the
    // occupied cells are walked instead of looking up each one.
    if (cells > static_cast<long long>(_cells.size()) * 4) {
      for (auto& [key, list] : _cells) {
        int x = static_cast<int>(key >> 32), y = static_cast<int>(static_cast<std::uint32_t>(key));
        if (x >= x0 && x <= x1 && y >= y0 && y <= y1)
          for (std::uint32_t handle : list) take(handle);
      }
    } else {
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
          auto it = _cells.find(Key(x, y));
          if (it != _cells.end())
            for (std::uint32_t handle : it->second) take(handle);
        }
    }
  }
  _lastTested = tests.size();

  std::vector<Call>& calls = _calls;
  calls.clear();
  for (std::uint32_t handle : tests) {
    Entry& e = At(handle);
    if (e.gone) {
      if (e.listener) calls.push_back({e.order, handle, e.listener, true, false});
      continue;
    }
    // Edges that touch count as inside; NaN fails every comparison and so counts as outside when
    // there is a view box.
    bool in = !view.any || (e.x1 >= view.x0 && e.x0 <= view.x1 && e.y1 >= view.y0 && e.y0 <= view.y1);
    if (in == e.inside) continue;
    SetInside(handle, in);
    calls.push_back({e.order, handle, e.listener, false, in});
  }
  std::sort(calls.begin(), calls.end(), [](const Call& a, const Call& b) { return a.order < b.order; });
  // Calls run only after all entries are settled, because a listener may follow or unfollow. Each
  // entry is looked up afresh, as _entries may have grown during the call before.
  for (const Call& c : calls) {
    // A call before this one may have unfollowed it (and the slot may have been taken again).
    Entry& e = At(c.handle);
    if (!e.used || e.listener != c.listener || e.order != c.order) continue;
    if (c.gone) {
      // Told once: the entry stays until unfollowed but is quiet.
      e.listener = nullptr;
      c.listener->RendererGone();
    } else {
      c.listener->ViewChanged(c.inside);
    }
  }
}

}  // namespace umb
