#pragma once
#include <map>
#include <set>
#include <vector>

#include "platform/engine/engine_system.h"
#include "platform/engine/ref.h"
#include "platform/ui/pointer_event_data.h"

namespace umb {

class Canvas;
class Graphic;
class GameObject;
class Selectable;

/// Gives each touch to the topmost interface element that takes touches and delivers pointer down, up, click,
/// drag and scroll events to the handlers above it; moves keyboard selection among selectables (arrows, Enter);
/// answers Input's "is this point over the interface". Lays out every canvas before it routes input.
/// Topmost: highest canvas sort order first, then the element drawn last. An element takes touches when it is an
/// active, enabled graphic with raycastTarget, inside every mask above it, with no canvas group above it that
/// stops raycasts. A disabled control still takes the touch (nothing behind it reacts) but ignores it.
class EventSystem : public EngineSystem {
 public:
  EventSystem();
  ~EventSystem() override;
  static EventSystem* current() { return s_current; }

  int Order() const override { return 10; }  // after the input system has read this frame's events
  void PollInput() override;
  void OnSceneUnloading() override;

  struct RaycastHit {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
  };
  /// Every element under the screen point that takes touches, topmost first.
  std::vector<RaycastHit> RaycastAll(Vec2 screen) const;
  GameObject* Raycast(Vec2 screen) const;
  bool IsPointerOverUi(Vec2 screen) const { return Raycast(screen) != nullptr; }

  // Pointer input in screen pixels; PollInput feeds these from Input, tests may call them directly.
  void PointerDown(int id, Vec2 position);
  void PointerMove(int id, Vec2 position);
  void PointerUp(int id, Vec2 position);
  void PointerCancel(int id);
  void Scroll(Vec2 position, Vec2 delta);
  bool IsPointerDown(int id) const { return _pointers.count(id) > 0; }

  // Keyboard focus and navigation.
  GameObject* selected() const;
  void SetSelected(GameObject* object, bool fromNavigation = false);
  /// Moves the selection one step; with nothing selected it picks the first candidate on the top canvas.
  void Navigate(Vec2 dir);
  /// Enter / A: the selected control's submit.
  void Submit();
  /// The selection highlight is shown (after keyboard navigation, until the next touch).
  bool showsSelection() const { return _showSelection; }
  /// Whether a selectable may be reached by arrows: on the topmost canvas that has any, and not covered.
  bool IsNavigationCandidate(const Selectable* s) const;

  /// Distance in pixels a pointer must move before a drag begins.
  float dragThreshold = 10;
  /// The mouse, moving with no button held, highlights what it is over (desktop).
  bool mouseHover = true;
  /// Hover from a pointer position with nothing pressed (PollInput feeds the mouse here).
  void Hover(Vec2 position);

  /// Lays out every active canvas (layout groups, size fitters).
  static void LayoutAll();

 private:
  struct Pointer {
    PointerEventData data;
    bool down = false;
  };
  void Release(Pointer& p, bool cancelled);
  void UpdateEnter(Pointer& p, GameObject* hit);
  Canvas* TopNavigationCanvas() const;

  std::map<int, Pointer> _pointers;
  Pointer _hover;
  Vec2 _lastMouse{-1, -1};
  std::set<int> _inputPointers;  // pointers fed from Input (others come from tests or scripts)
  Ref<GameObject> _selected;
  bool _showSelection = false;
  static inline EventSystem* s_current = nullptr;
};

}  // namespace umb
