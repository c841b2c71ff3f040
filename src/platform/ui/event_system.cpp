/*
 * Turns polled touches, mouse motion, wheel and keys into calls on interface handlers. PollInput
 * lays out the canvases first, because raycasts read their rectangles, then feeds touches to
 * PointerDown, PointerMove, PointerUp or PointerCancel, which find the topmost element and look up
 * a handler from there. The state of a press lives in _pointers under its id from down to up or
 * cancel, and Release delivers the closing events. Keyboard selection is kept apart: a touch sets
 * it without a highlight, while Navigate and Submit turn the highlight on.
 */
#include "platform/ui/event_system.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_tree.h"

namespace umb {

EventSystem::EventSystem() {
  s_current = this;
  Input::setPointerOverUiQuery([this](Vec2 p) { return IsPointerOverUi(p); });
}

EventSystem::~EventSystem() {
  // An older system destroyed after a newer one took over must leave the newer one's query
  // installed; the current one removes its own because the lambda holds this.
  if (s_current == this) {
    s_current = nullptr;
    Input::setPointerOverUiQuery(nullptr);
  }
}

void EventSystem::LayoutAll() {
  for (Canvas* c : Canvas::ActiveCanvases()) UiLayout::Rebuild(c);
}

std::vector<EventSystem::RaycastHit> EventSystem::RaycastAll(Vec2 screen) const {
  std::vector<RaycastHit> out;
  auto canvases = Canvas::ActiveCanvases();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    Canvas* canvas = *it;
    Vec2 p = canvas->ScreenToCanvas(screen);
    std::vector<RaycastHit> hits;
    // Nodes are gathered in drawing order and appended in reverse below, while canvases are walked
    // from the highest sort order, so the first entry overall is the topmost.
    VisitUiTree(canvas, [&](const UiNode& n) {
      if (!n.blocksRaycasts) return true;
      if (n.clipped && !n.clip.Contains(p)) return true;
      GameObject* go = n.rt->gameObject();
      Vec2 local = n.toCanvas.Inverse().Apply(p);
      for (Graphic* g : go->GetComponents<Graphic>())
        if (g->enabled() && g->raycastTarget && g->HitTest(local, n.rect)) {
          hits.push_back({go, g, canvas});
          break;
        }
      return true;
    });
    out.insert(out.end(), hits.rbegin(), hits.rend());
  }
  return out;
}

GameObject* EventSystem::Raycast(Vec2 screen) const {
  auto hits = RaycastAll(screen);
  return hits.empty() ? nullptr : hits.front().gameObject;
}

// Compares handlers rather than objects: moving between two children of one control resolves to
// the same handler and sends neither exit nor enter. The dynamic_cast is needed because the two
// interface pointers differ in type.
void EventSystem::UpdateEnter(Pointer& p, GameObject* hit) {
  GameObject* old = IsAlive(p.data.pointerEnter) ? p.data.pointerEnter : nullptr;
  IPointerEnterHandler* newH = FindEventHandler<IPointerEnterHandler>(hit);
  IPointerExitHandler* oldH = FindEventHandler<IPointerExitHandler>(old);
  p.data.pointerEnter = hit;
  if (oldH && oldH == dynamic_cast<IPointerExitHandler*>(newH)) return;
  if (oldH) oldH->OnPointerExit(p.data);
  if (newH) newH->OnPointerEnter(p.data);
}

void EventSystem::Hover(Vec2 position) {
  _hover.data.pointerId = -1;
  _hover.data.position = position;
  UpdateEnter(_hover, _pointers.empty() ? Raycast(position) : nullptr);
}

void EventSystem::PointerDown(int id, Vec2 position) {
  if (_hover.data.pointerEnter) UpdateEnter(_hover, nullptr);
  Pointer& p = _pointers[id];
  p = Pointer{};
  p.down = true;
  PointerEventData& e = p.data;
  e.pointerId = id;
  e.position = e.pressPosition = position;
  GameObject* hit = Raycast(position);
  UpdateEnter(p, hit);

  GameObject* selectableOwner = nullptr;
  FindEventHandler<Selectable>(hit, &selectableOwner);
  // Pressing where no selectable is found passes null and clears the selection; either way the
  // highlight goes off.
  SetSelected(selectableOwner, false);

  GameObject* pressOwner = nullptr;
  if (auto* h = FindEventHandler<IPointerDownHandler>(hit, &pressOwner)) h->OnPointerDown(e);
  else FindEventHandler<IPointerClickHandler>(hit, &pressOwner);
  // Release clicks only when the click handler found there has this same owner, so a click-only
  // object is recorded too when nothing takes pointer down.
  e.pointerPress = pressOwner;
  e.eligibleForClick = true;

  GameObject* dragOwner = nullptr;
  // Looked up apart from the press, so a button can hold the press while a scroll view around it
  // waits for a drag.
  if (FindEventHandler<IDragHandler>(hit, &dragOwner)) {
    e.pointerDrag = dragOwner;
    if (auto* h = HandlerOn<IInitializePotentialDragHandler>(dragOwner)) h->OnInitializePotentialDrag(e);
  }
}

void EventSystem::PointerMove(int id, Vec2 position) {
  auto it = _pointers.find(id);
  if (it == _pointers.end()) return;
  Pointer& p = it->second;
  PointerEventData& e = p.data;
  e.delta = position - e.position;
  e.position = position;
  if (e.delta.x == 0 && e.delta.y == 0) return;
  UpdateEnter(p, Raycast(position));

  if (e.pointerDrag && !IsAlive(e.pointerDrag)) e.pointerDrag = nullptr;
  // Distance is measured from the press, so slow small moves add up: with the default threshold of
  // 10, a total offset of (6, 8) has length 10 and starts the drag.
  if (e.pointerDrag && !e.dragging && (position - e.pressPosition).Length() >= dragThreshold) {
    if (auto* h = HandlerOn<IBeginDragHandler>(e.pointerDrag)) h->OnBeginDrag(e);
    e.dragging = true;
    // A drag taken by something else (a scroll view behind a button) cancels the press.
    if (e.pointerPress && e.pointerPress != e.pointerDrag) {
      if (auto* h = HandlerOn<IPointerUpHandler>(e.pointerPress)) h->OnPointerUp(e);
      e.eligibleForClick = false;
      // Cleared so Release does not send a second pointer up.
      e.pointerPress = nullptr;
    }
  }
  if (e.dragging && e.pointerDrag)
    if (auto* h = HandlerOn<IDragHandler>(e.pointerDrag)) h->OnDrag(e);
}

// Closes a press in a fixed order: pointer up, click, end drag, exit. Cancelling skips the raycast
// and the click, but the other events are still sent so handlers can leave their pressed or
// dragged state.
void EventSystem::Release(Pointer& p, bool cancelled) {
  PointerEventData& e = p.data;
  GameObject* hit = cancelled ? nullptr : Raycast(e.position);
  if (e.pointerPress && IsAlive(e.pointerPress)) {
    if (auto* h = HandlerOn<IPointerUpHandler>(e.pointerPress)) h->OnPointerUp(e);
    GameObject* clickOwner = nullptr;
    auto* click = FindEventHandler<IPointerClickHandler>(hit, &clickOwner);
    if (!cancelled && e.eligibleForClick && click && clickOwner == e.pointerPress) {
      e.clickCount = 1;
      click->OnPointerClick(e);
    }
  }
  if (e.dragging && e.pointerDrag && IsAlive(e.pointerDrag))
    if (auto* h = HandlerOn<IEndDragHandler>(e.pointerDrag)) h->OnEndDrag(e);
  UpdateEnter(p, nullptr);
}

void EventSystem::PointerUp(int id, Vec2 position) {
  auto it = _pointers.find(id);
  if (it == _pointers.end()) return;
  // A release at a new point first counts as a move, so drag and enter state reflect the final
  // position.
  if (it->second.data.position.x != position.x || it->second.data.position.y != position.y) PointerMove(id, position);
  it = _pointers.find(id);
  Pointer p = it->second;
  // Removed before the callbacks run, so they see IsPointerDown as false, and the local copy
  // outlives any change they make to the map.
  _pointers.erase(it);
  Release(p, false);
}

void EventSystem::PointerCancel(int id) {
  auto it = _pointers.find(id);
  if (it == _pointers.end()) return;
  Pointer p = it->second;
  _pointers.erase(it);
  Release(p, true);
}

void EventSystem::Scroll(Vec2 position, Vec2 delta) {
  PointerEventData e;
  e.pointerId = -1;
  e.position = position;
  e.scrollDelta = delta;
  if (auto* h = FindEventHandler<IScrollHandler>(Raycast(position))) h->OnScroll(e);
}

GameObject* EventSystem::selected() const { return IsAlive(_selected) ? _selected : nullptr; }

void EventSystem::SetSelected(GameObject* object, bool fromNavigation) {
  // Set ahead of the early return, so touching the already selected control still hides the
  // highlight.
  _showSelection = fromNavigation && object;
  GameObject* old = selected();
  if (old == object) return;
  _selected = object;
  if (old)
    for (auto& c : old->components())
      if (auto* h = dynamic_cast<ISelectHandler*>(c.get())) h->OnDeselect();
  if (object)
    for (auto& c : object->components())
      if (auto* h = dynamic_cast<ISelectHandler*>(c.get())) h->OnSelect();
}

namespace {
// Tests one point only: a control counts as covered when its centre is, even if its edges are
// free. A hit on a descendant, such as a label, counts as the control.
bool CenterReachable(const EventSystem& es, const Selectable* s) {
  RectTransform* rt = s->GetComponent<RectTransform>();
  Canvas* canvas = rt ? rt->rootCanvas() : nullptr;
  if (!canvas) return false;
  Vec2 screen = canvas->CanvasToScreen(rt->CanvasBounds().center());
  GameObject* hit = es.Raycast(screen);
  return hit && (hit == s->gameObject() || hit->transform()->IsChildOf(s->transform()));
}
}  // namespace

Canvas* EventSystem::TopNavigationCanvas() const {
  Canvas* best = nullptr;
  for (Selectable* s : Selectable::AllSelectables()) {
    if (!s->navigable || !s->IsInteractable() || !s->isActiveAndEnabled()) continue;
    RectTransform* rt = s->GetComponent<RectTransform>();
    Canvas* c = rt ? rt->rootCanvas() : nullptr;
    if (!c || (best && c->sortOrder <= best->sortOrder)) continue;
    if (CenterReachable(*this, s)) best = c;
  }
  return best;
}

bool EventSystem::IsNavigationCandidate(const Selectable* s) const {
  RectTransform* rt = s->GetComponent<RectTransform>();
  if (!rt || rt->rootCanvas() != TopNavigationCanvas()) return false;
  return CenterReachable(*this, s);
}

void EventSystem::Navigate(Vec2 dir) {
  Selectable* cur = nullptr;
  if (GameObject* s = selected()) cur = s->GetComponent<Selectable>();
  if (cur && (!cur->isActiveAndEnabled() || !IsNavigationCandidate(cur))) cur = nullptr;
  if (!cur) {
    // Start from the control nearest the top left of the top canvas.
    Selectable* first = nullptr;
    float bestKey = 1e30f;
    for (Selectable* s : Selectable::AllSelectables()) {
      if (!s->navigable || !s->IsInteractable() || !s->isActiveAndEnabled() || !IsNavigationCandidate(s)) continue;
      Vec2 c = s->GetComponent<RectTransform>()->CanvasBounds().center();
      // The lowest key wins, and height weighs ten times as much as horizontal position: a centre
      // at (0, 200) scores -2000 and beats (-50, 190) at -1950, but (-150, 190) at -2050 beats
      // both.
      float key = -c.y * 10 + c.x;
      if (key < bestKey) { bestKey = key; first = s; }
    }
    if (first) SetSelected(first->gameObject(), true);
    return;
  }
  if (Selectable* next = cur->FindSelectable(dir)) SetSelected(next->gameObject(), true);
  else _showSelection = true;
}

void EventSystem::Submit() {
  GameObject* s = selected();
  if (!s) return;
  if (auto* sel = s->GetComponent<Selectable>(); sel && sel->IsInteractable() && sel->isActiveAndEnabled()) {
    _showSelection = true;
    sel->OnSubmit();
  }
}

void EventSystem::PollInput() {
  LayoutAll();
  if (Input::capturedByOverlay()) {
    // Whatever was pressed when the panel came up is let go without a click.
    for (int id : _inputPointers) PointerCancel(id);
    _inputPointers.clear();
    return;
  }
  for (const Touch& t : Input::touches()) {
    if (t.phase == TouchPhase::Began) _inputPointers.insert(t.fingerId);
    switch (t.phase) {
      case TouchPhase::Began: PointerDown(t.fingerId, t.position); break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary: PointerMove(t.fingerId, t.position); break;
      case TouchPhase::Ended: PointerUp(t.fingerId, t.position); break;
      case TouchPhase::Canceled: PointerCancel(t.fingerId); break;
    }
  }
  // Pointers that vanished without an end (input reset) must not stay pressed.
  std::vector<int> gone;
  // Ended and cancelled ids land here too, since the switch above leaves them in _inputPointers;
  // their PointerCancel finds no pointer and returns. Ids are collected first because erasing
  // inside this loop would invalidate its iterator.
  for (int id : _inputPointers) {
    bool present = false;
    for (const Touch& t : Input::touches())
      present = present || (t.fingerId == id && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled);
    if (!present) gone.push_back(id);
  }
  for (int id : gone) {
    _inputPointers.erase(id);
    PointerCancel(id);
  }

  Vec2 mouse = Input::mousePosition();
  // A resting mouse is not hovered again, which saves a raycast every frame.
  if (mouseHover && _pointers.empty() && !(mouse == _lastMouse)) Hover(mouse);
  _lastMouse = mouse;

  Vec2 wheel = Input::mouseScrollDelta();
  if (wheel.x != 0 || wheel.y != 0) Scroll(Input::mousePosition(), wheel);

  if (!Input::textInputActive()) {
    if (Input::GetKeyDown(KeyCode::UpArrow)) Navigate({0, 1});
    if (Input::GetKeyDown(KeyCode::DownArrow)) Navigate({0, -1});
    if (Input::GetKeyDown(KeyCode::LeftArrow)) Navigate({-1, 0});
    if (Input::GetKeyDown(KeyCode::RightArrow)) Navigate({1, 0});
    if (Input::GetKeyDown(KeyCode::Return) && !Input::keysActAsFinger()) Submit();
  }
}

// No exit, up, end drag or deselect is sent here; the state is simply dropped so nothing carries
// over to the next scene.
void EventSystem::OnSceneUnloading() {
  _pointers.clear();
  _inputPointers.clear();
  _hover = Pointer{};
  _selected = nullptr;
  _showSelection = false;
}

}  // namespace umb
