#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/engine/changed_transforms.h"
#include "platform/engine/live_key.h"
#include "platform/engine/math_types.h"
#include "platform/engine/pointer_set.h"
#include "platform/engine/transform.h"
#include "platform/render/grid_cells.h"

namespace umb {

class Renderer;

/// Tells listeners when the bounds of the renderers they follow start or stop meeting a box (the play view),
/// switched-on renderers or not. A pass looks only at renderers that moved or changed their look, those it
/// last found inside, and those in the grid cells the box covers, so an unmoved renderer far from the box
/// costs nothing. What a listener hears is what testing its renderer's bounds against the box in the pass
/// would say, and the calls of one pass come in the order the listeners gave.
class ViewWatch : public Transform::Watcher {
 public:
  static constexpr int kWatchChannel = 2;
  static constexpr float kCellSize = grid_cells::kCellSize;  ///< world units

  class Listener {
   public:
    virtual ~Listener() = default;
    /// The renderer's bounds began (true) or stopped meeting the box.
    virtual void ViewChanged(bool inside) = 0;
    /// The renderer is destroyed (or there was none): no call follows but this one, once.
    virtual void RendererGone() = 0;
  };
  /// A box, or none: then everything is inside.
  struct View {
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  };

  ViewWatch();
  ~ViewWatch() override;
  static ViewWatch& Instance();

  /// Follows `renderer` (may be null) for `listener` until Unfollow. `inside` is what the listener holds to be
  /// true now; the next pass corrects it. `order` ranks the listener's calls within a pass (smaller first).
  /// Returns a handle, never 0.
  std::uint32_t Follow(const Renderer* renderer, Listener* listener, bool inside, std::uint64_t order);
  void Unfollow(std::uint32_t handle);
  /// Brings every listener up to date with `view`.
  void Update(const View& view);

  // From renderers.
  void BoundsChanged(const Renderer* r);
  void RendererDestroyed(const Renderer* r);

  void TransformChanged(Transform* t) override { _moved.Add(t); }
  void TransformGone(Transform* t) override;

  /// How many renderers the last pass tested (for tests of what a pass looks at).
  std::size_t lastTested() const { return _lastTested; }

 private:
  struct Entry {
    const Renderer* renderer = nullptr;
    Transform* owner = nullptr;
    LiveKey key;
    Listener* listener = nullptr;
    std::uint64_t order = 0;
    std::uint64_t stamp = 0;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the bounds when last placed
    int cx0 = 0, cy0 = 0, cx1 = -1, cy1 = -1;  // cells it is listed in (none while x1 < x0)
    int insideSlot = -1, alwaysSlot = -1;
    bool used = false, inside = false, dirty = false, gone = false;
  };
  struct Held {
    Transform* owner = nullptr;
    std::vector<std::uint32_t> entries;
  };
  static Held* HeldOnIfAny(const Transform* t) { return static_cast<Held*>(t->watchRecord(kWatchChannel)); }
  Entry& At(std::uint32_t handle) { return _entries[handle - 1]; }
  void MarkDirty(std::uint32_t handle);
  void Place(std::uint32_t handle);
  void Unplace(std::uint32_t handle);
  void SetInside(std::uint32_t handle, bool inside);
  static void SlotRemove(std::vector<std::uint32_t>& list, int& slot, std::vector<Entry>& entries, bool inside);
  void Forget(Entry& e);

  std::vector<Entry> _entries;
  std::vector<std::uint32_t> _free;
  std::unordered_map<std::int64_t, std::vector<std::uint32_t>> _cells;
  std::vector<std::uint32_t> _inside;  // entries last found inside
  std::vector<std::uint32_t> _always;  // bounds not of the transform's making, too large or not finite
  std::vector<std::uint32_t> _dirty;
  ChangedTransforms _moved{kWatchChannel};
  PointerSet<Held> _held;  // a transform freed leaves it at no cost (a scene unload frees thousands)
  std::uint64_t _stamp = 0;
  std::size_t _lastTested = 0;
  // Room kept from pass to pass.
  struct Call {
    std::uint64_t order;
    std::uint32_t handle;
    Listener* listener;
    bool gone, inside;
  };
  std::vector<Call> _calls;
  std::vector<std::uint32_t> _tests, _dirtyTaken;
  std::vector<Transform*> _stack;
};

}  // namespace umb
