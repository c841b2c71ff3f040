/*
 * Scrolls a content element under a viewport by drag, wheel, glide and spring-back. Input handlers
 * and LateUpdate work out a wanted position, ask CalculateOffset how far it breaks the limits, and
 * pass the result to SetContentPosition, which applies it and raises onValueChanged. OnBeginDrag
 * must come before OnDrag, since it records the cursor and content starts that the drag is
 * measured from. While dragging, LateUpdate tracks velocity; after release it uses that velocity
 * for the glide.
 */
#include "platform/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace umb {

namespace {
// Turns a pull past the edge into a smaller visible one that approaches viewSize without reaching
// it. A pull of 100 in a view of 400 shows about 48. The sign of the pull is kept.
float RubberDelta(float over, float viewSize) {
  if (viewSize <= 0) return 0;
  return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}

// Critically damped spring toward target (the usual game-engine smooth damp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * dt;
  float exp = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * exp;
  float out = target + (change + temp) * exp;
  // On reaching or crossing the target the result is pinned there and the velocity becomes 0,
  // which prevents swinging around it.
  if ((target - current > 0) == (out > target)) {
    out = target;
    velocity = dt > 0 ? (out - target) / dt : 0;
  }
  return out;
}

float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

RectTransform* ScrollRect::view() const { return viewport ? viewport : GetComponent<RectTransform>(); }

UiRect ScrollRect::viewBounds() const {
  RectTransform* v = view();
  return v ? v->rect() : UiRect{};
}

UiRect ScrollRect::contentBounds() const {
  RectTransform* v = view();
  if (!content || !v) return {};
  // Goes through canvas space, so the viewport need not be the content's direct parent.
  Affine2D toView = v->CanvasMatrix().Inverse() * content->CanvasMatrix();
  UiRect r = content->rect();
  Vec2 a = toView.Apply({r.xMin(), r.yMin()}), b = toView.Apply({r.xMax(), r.yMax()});
  // A negative scale swaps the corners, hence min and fabs. Two opposite corners are enough as
  // long as the content is not rotated relative to the view.
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

// Returns the correction that would bring the content back within its limits after moving by
// delta; zero means the move is allowed. Axes that do not scroll are skipped.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
  Vec2 offset{0, 0};
  if (movementType == MovementType::Unrestricted || !content) return offset;
  UiRect vb = viewBounds(), cb = contentBounds();
  for (int axis = 0; axis < 2; ++axis) {
    if (axis == 0 ? !horizontal : !vertical) continue;
    float vMin = At(vb.min(), axis), vSize = At(vb.size(), axis);
    float cMin = At(cb.min(), axis) + At(delta, axis), cSize = At(cb.size(), axis);
    // Content smaller than the view rests against the side its pivot names.
    if (cSize < vSize) {
      float pivot = At(content->pivot, axis);
      // Widens the content to the view's size on the side away from its pivot. With view 0 to 400,
      // content 250 to 350 and pivot 1, the widened span is -50 to 350, so the offset is 50 and
      // the content rests against the top.
      cMin -= (vSize - cSize) * pivot;
      cSize = vSize;
    }
    float cMax = cMin + cSize, vMax = vMin + vSize;
    // A gap at the low edge pulls the content back: cMin 30 against vMin 0 gives -30.
    if (cMin > vMin) At(offset, axis) = vMin - cMin;
    else if (cMax < vMax) At(offset, axis) = vMax - cMax;
  }
  return offset;
}

Vec2 ScrollRect::normalizedPosition() const {
  UiRect vb = viewBounds(), cb = contentBounds();
  Vec2 out{0, 0};
  for (int axis = 0; axis < 2; ++axis) {
    float range = At(cb.size(), axis) - At(vb.size(), axis);
    // Content no larger than the view has no range to divide by, so it reports one end or the
    // other.
    if (range <= 0) { At(out, axis) = At(cb.min(), axis) > At(vb.min(), axis) ? 1.0f : 0.0f; continue; }
    // Zero means the low edges (left or bottom) meet, 1 the high ones. Content of 1000 starting at
    // -150 in a view of 400 starting at 0 gives 150 / 600 = 0.25.
    At(out, axis) = (At(vb.min(), axis) - At(cb.min(), axis)) / range;
  }
  return out;
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
  if (!content) return;
  UiRect vb = viewBounds(), cb = contentBounds();
  Vec2 pos = content->anchoredPosition;
  for (int axis = 0; axis < 2; ++axis) {
    float range = At(cb.size(), axis) - At(vb.size(), axis);
    if (range <= 0) continue;
    float wantMin = At(vb.min(), axis) - At(p, axis) * range;
    // Applies the difference from the present place, so the content's anchors and pivot need not
    // be known.
    At(pos, axis) += wantMin - At(cb.min(), axis);
  }
  SetContentPosition(pos);
  velocity = {0, 0};
}

void ScrollRect::SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition().x, y}); }

Vec2 ScrollRect::LocalCursor(const PointerEventData& e) const {
  RectTransform* v = view();
  Canvas* c = v ? v->rootCanvas() : nullptr;
  if (!c) return e.position;
  return v->CanvasMatrix().Inverse().Apply(c->ScreenToCanvas(e.position));
}

void ScrollRect::SetContentPosition(Vec2 p) {
  if (!content) return;
  if (!horizontal) p.x = content->anchoredPosition.x;
  if (!vertical) p.y = content->anchoredPosition.y;
  // An unchanged position raises no event, so listeners are not called again for it.
  if (p == content->anchoredPosition) return;
  content->anchoredPosition = p;
  onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity = {0, 0}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (!content) return;
  _dragging = true;
  // From the press, not from where the drag threshold was crossed: the content stays under the finger.
  PointerEventData press = e;
  press.position = e.pressPosition;
  _cursorStart = LocalCursor(press);
  _contentStart = content->anchoredPosition;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!_dragging || !content) return;
  // Cursor movement is measured in the viewport's space, content moves in its parent's; they match unless
  // the content sits under a scaled parent, which is rare enough to ignore here.
  Vec2 position = _contentStart + (LocalCursor(e) - _cursorStart);
  // contentBounds reflects where the content is now, so the delta is taken from there and not from
  // the drag's start.
  Vec2 offset = CalculateOffset(position - content->anchoredPosition);
  position += offset;
  if (movementType == MovementType::Elastic) {
    UiRect vb = viewBounds();
    // The offset has already put the content at its edge; this gives back the softened part of the
    // pull. With an offset of -100 in a view of 400, the content ends about 48 past the edge.
    if (offset.x != 0) position.x -= RubberDelta(offset.x, vb.w);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, vb.h);
  }
  SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { _dragging = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
  if (!content) return;
  Vec2 d = e.scrollDelta;
  // A view that scrolls one way takes the stronger wheel axis, so a sideways wheel can still move
  // a vertical list.
  if (vertical && !horizontal && std::fabs(d.x) > std::fabs(d.y)) d.y = d.x;
  if (horizontal && !vertical && std::fabs(d.y) > std::fabs(d.x)) d.x = d.y;
  // Wheel up shows what lies above: content moves down; sideways the wheel's x follows the hand.
  Vec2 position = content->anchoredPosition + Vec2{-d.x, -d.y} * scrollSensitivity;
  // Elastic content may pass its edge here; LateUpdate then springs it back.
  if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->anchoredPosition);
  SetContentPosition(position);
  e.used = true;
}

void ScrollRect::LateUpdate() {
  if (!content) return;
  float dt = Time::unscaledDeltaTime();
  // The divisions by dt below need a positive step.
  if (dt <= 0) return;
  Vec2 offset = CalculateOffset({0, 0});
  if (!_dragging && (offset.x != 0 || offset.y != 0 || velocity.x != 0 || velocity.y != 0)) {
    Vec2 position = content->anchoredPosition;
    for (int axis = 0; axis < 2; ++axis) {
      float& v = At(velocity, axis);
      // Out of bounds, the spring replaces the glide on that axis and starts from the glide's
      // velocity, so the motion has no jump.
      if (movementType == MovementType::Elastic && At(offset, axis) != 0) {
        float cur = At(position, axis);
        At(position, axis) = SmoothDamp(cur, cur + At(offset, axis), v, elasticity, dt);
        if (std::fabs(v) < 1) v = 0;
      } else if (inertia) {
        // decelerationRate is the share of speed left after one second, whatever the frame rate:
        // at 0.1, a speed of 1000 falls to about 316 after half a second.
        v *= std::pow(decelerationRate, dt);
        // Below 1 unit per second the speed is cut to 0, as the decay alone would only creep
        // toward it.
        if (std::fabs(v) < 1) v = 0;
        At(position, axis) += v * dt;
      } else {
        v = 0;
      }
    }
    if (movementType == MovementType::Clamped) {
      Vec2 fix = CalculateOffset(position - content->anchoredPosition);
      position += fix;
      // Stops the glide at the edge, so it does not keep pushing against the limit.
      if (fix.x != 0) velocity.x = 0;
      if (fix.y != 0) velocity.y = 0;
    }
    SetContentPosition(position);
  }
  if (_dragging && inertia) {
    Vec2 now = (content->anchoredPosition - _prevPosition) / dt;
    // Blends recent frames, so a single uneven one before release does not set the glide's speed.
    velocity = {Lerp(velocity.x, now.x, std::min(1.0f, dt * 10)), Lerp(velocity.y, now.y, std::min(1.0f, dt * 10))};
  }
  // Recorded outside drags too, so a new drag's first speed covers one frame's movement and not
  // the distance since the last drag.
  _prevPosition = content->anchoredPosition;
}

}  // namespace umb
