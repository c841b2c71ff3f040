/*
 * Turns pointer, selection and interactability flags into one state, and fades the target
 * graphic's tint towards that state's colour. Pointer and selection handlers only set flags;
 * currentState ranks them when asked, and Update moves the tint each frame. Enabled instances sit
 * in a shared registry, which FindSelectable scans to find the neighbour in an arrow's direction.
 */
#include "platform/ui/selectable.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace umb {

namespace {
// A function-local static is built on first use, so registration does not depend on the order in
// which globals are initialized.
std::vector<Selectable*>& Registry() {
  static std::vector<Selectable*> r;
  return r;
}
}  // namespace

const std::vector<Selectable*>& Selectable::AllSelectables() { return Registry(); }

bool Selectable::IsInteractable() const {
  if (!interactable) return false;
  for (Transform* t = transform(); t; t = t->parent()) {
    for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      if (!g->interactable) return false;
      // The walk goes from this object upwards, so a group that ignores its parents ends it here
      // and groups further up cannot disable the control.
      if (g->ignoreParentGroups) return true;
    }
  }
  return true;
}

// The first match wins: disabled hides a press, and a press hides selection and hover. A press
// dragged off the control stops counting as pressed until the pointer returns.
Selectable::State Selectable::currentState() const {
  if (!IsInteractable()) return State::Disabled;
  if (isPressed()) return State::Pressed;
  if (_selected && EventSystem::current() && EventSystem::current()->showsSelection()) return State::Selected;
  if (_inside) return State::Highlighted;
  return State::Normal;
}

Rgba Selectable::TargetTint() const {
  switch (currentState()) {
    case State::Disabled: return colors.disabled;
    case State::Pressed: return colors.pressed;
    case State::Selected: return colors.selected;
    case State::Highlighted: return colors.highlighted;
    default: return colors.normal;
  }
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  auto& r = Registry();
  // The search keeps an instance from being listed twice. One that is enabled again goes to the
  // end of the list.
  if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
  ApplyStateNow();
}

void Selectable::OnDisable() {
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
  // The flags are dropped so that the control does not come back pressed or highlighted when it is
  // enabled again.
  _pressed = _inside = false;
  if (EventSystem* es = EventSystem::current(); es && es->selected() == gameObject()) es->SetSelected(nullptr);
}

void Selectable::OnDestroy() { OnDisable(); }

void Selectable::ApplyStateNow() {
  _tint = TargetTint();
  if (targetGraphic && IsAlive(targetGraphic)) targetGraphic->tint = _tint;
}

void Selectable::Update() {
  if (!targetGraphic || !IsAlive(targetGraphic)) return;
  Rgba want = TargetTint();
  float step = colors.fadeDuration > 0 ? Time::unscaledDeltaTime() / colors.fadeDuration : 1;
  // The limit applies to each channel by itself. With a 0.08 s fade and a 0.016 s frame, step is
  // 0.2 and a channel may move 0.3, so the default change from 1 to 0.72 takes one frame.
  auto toward = [&](float c, float w) { return MoveTowards(c, w, step * 1.5f); };
  _tint = {toward(_tint.r, want.r), toward(_tint.g, want.g), toward(_tint.b, want.b), toward(_tint.a, want.a)};
  targetGraphic->tint = _tint;
}

void Selectable::OnPointerDown(PointerEventData&) {
  _pressed = true;
  _inside = true;
}
void Selectable::OnPointerUp(PointerEventData&) { _pressed = false; }
void Selectable::OnPointerEnter(PointerEventData&) { _inside = true; }
void Selectable::OnPointerExit(PointerEventData&) { _inside = false; }

Selectable* Selectable::FindSelectable(Vec2 dir) const {
  RectTransform* rt = GetComponent<RectTransform>();
  if (!rt) return nullptr;
  Vec2 from = rt->CanvasBounds().center();
  // Scores favour what lies straight ahead and near: the dot product over the squared distance.
  Selectable* best = nullptr;
  float bestScore = 0;
  EventSystem* es = EventSystem::current();
  for (Selectable* s : Registry()) {
    if (s == this || !s->navigable || !s->IsInteractable() || !s->isActiveAndEnabled()) continue;
    if (es && !es->IsNavigationCandidate(s)) continue;
    RectTransform* o = s->GetComponent<RectTransform>();
    if (!o) continue;
    Vec2 d = o->CanvasBounds().center() - from;
    float along = d.x * dir.x + d.y * dir.y;
    // Drops what lies behind or exactly sideways, and also keeps the squared distance below from
    // being zero.
    if (along <= 0.5f) continue;
    // For direction (1, 0), an offset of (100, 0) scores 0.01 and (100, 100) scores 0.005. On a
    // tie the one registered earlier stays.
    float score = along / (d.x * d.x + d.y * d.y);
    if (score > bestScore) { bestScore = score; best = s; }
  }
  return best;
}

}  // namespace umb
