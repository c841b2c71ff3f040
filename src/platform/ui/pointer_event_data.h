#pragma once
#include "platform/engine/game_object.h"
#include "platform/engine/math_types.h"

namespace umb {

/// One pointer (finger, mouse, the key that acts as the finger) as the event system sees it.
/// Positions are screen pixels, origin top left, y down.
struct PointerEventData {
  int pointerId = 0;
  Vec2 position;
  Vec2 pressPosition;
  Vec2 delta;            ///< movement since the last event
  Vec2 scrollDelta;      ///< wheel: +y scrolls up
  Ref<GameObject> pointerEnter;  ///< the raycast hit under the pointer now
  Ref<GameObject> pointerPress;  ///< the object that took the press
  Ref<GameObject> pointerDrag;   ///< the object that takes drag events
  bool dragging = false;
  bool eligibleForClick = false;
  int clickCount = 0;
  /// Set by a handler to keep the event from going further (drags, scroll).
  bool used = false;
};

/// Handlers; an event goes to the nearest object, from the hit up its parents, with a handler for it.
class IPointerDownHandler { public: virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData& e) = 0; };
class IPointerUpHandler { public: virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData& e) = 0; };
class IPointerClickHandler { public: virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData& e) = 0; };
class IPointerEnterHandler { public: virtual ~IPointerEnterHandler() = default; virtual void OnPointerEnter(PointerEventData& e) = 0; };
class IPointerExitHandler { public: virtual ~IPointerExitHandler() = default; virtual void OnPointerExit(PointerEventData& e) = 0; };
/// Raised on press for the object that would take a drag (scroll views stop their glide here).
class IInitializePotentialDragHandler { public: virtual ~IInitializePotentialDragHandler() = default; virtual void OnInitializePotentialDrag(PointerEventData& e) = 0; };
class IBeginDragHandler { public: virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData& e) = 0; };
class IDragHandler { public: virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData& e) = 0; };
class IEndDragHandler { public: virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData& e) = 0; };
class IScrollHandler { public: virtual ~IScrollHandler() = default; virtual void OnScroll(PointerEventData& e) = 0; };

}  // namespace umb
