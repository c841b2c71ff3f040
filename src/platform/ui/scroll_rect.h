#pragma once
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/ui/pointer_event_data.h"
#include "platform/ui/ui_rect.h"

namespace umb {

class RectTransform;

/// A scroll view: drags move `content` inside `viewport` (this element when not set), with a glide after
/// release and edges that spring back (elastic), stop hard (clamped) or do not exist (unrestricted).
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  RectTransform* content = nullptr;
  RectTransform* viewport = nullptr;
  bool horizontal = false;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;        ///< seconds to spring back
  bool inertia = true;
  float decelerationRate = 0.135f;  ///< velocity kept after one second of gliding
  float scrollSensitivity = 30;     ///< canvas units per wheel step
  Vec2 velocity{0, 0};
  /// Raised with the normalized position whenever the content moves.
  Event<Vec2> onValueChanged;

  /// 0..1 per axis: x 0 = left edge shown, y 0 = bottom edge shown.
  Vec2 normalizedPosition() const;
  void SetNormalizedPosition(Vec2 p);
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetVerticalNormalizedPosition(float y);
  void StopMovement() { velocity = {0, 0}; }
  bool isDragging() const { return _dragging; }

  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;
  void LateUpdate() override;

  /// How far content moved by `delta` lies beyond the view's edges (what must be added to bring it back).
  Vec2 CalculateOffset(Vec2 delta) const;
  /// The view and content bounds in the viewport's space.
  UiRect viewBounds() const;
  UiRect contentBounds() const;

 private:
  RectTransform* view() const;
  Vec2 LocalCursor(const PointerEventData& e) const;
  void SetContentPosition(Vec2 p);
  bool _dragging = false;
  Vec2 _cursorStart, _contentStart, _prevPosition;
};

}  // namespace umb
