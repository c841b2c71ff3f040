/*
 * Turns touches into a rectangle of selected cells and applies region edits to it through
 * EditorManager. A touch passes through began, moved and ended: `_anchor` holds the first cell,
 * `_current` the latest, and `_drag` decides whether their difference becomes a new selection or a
 * move of the old one. Edits that leave a region behind take the rectangle the manager returns as
 * the next selection, so repeated commands work on the result. SetSelection is the one place that
 * writes `_selection`, and it also ends a drag and refreshes the overlay.
 */
#include "editor/tools/editor_region_comp.h"

#include "editor/core/editor_clipboard.h"
#include "editor/core/editor_manager.h"
#include "editor/tools/cell_overlay.h"
#include "editor/tools/shape_cells.h"
#include "level/map_data_loader.h"
#include "platform/engine/game_object.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "ui/audio/audio_manager.h"

namespace umb {

namespace {
bool Contains(const CellRect& r, Vec2i c) { return c.x >= r.minX && c.x <= r.maxX && c.y >= r.minY && c.y <= r.maxY; }
CellRect Shifted(const CellRect& r, Vec2i d) { return {r.minX + d.x, r.minY + d.y, r.maxX + d.x, r.maxY + d.y}; }
}  // namespace

void EditorRegionComp::Start() {
  if (EditorManager* m = EditorManager::Instance())
    // Undo and redo rebuild the level: what was selected is another level's now.
    m->_levelRebuilt.AddListener([this] { SetSelection(std::nullopt); });
}

Vec2i EditorRegionComp::CellAt(Vec3 worldPos) const {
  EditorManager* m = EditorManager::Instance();
  return m && m->Loader() ? m->Loader()->GetTileCoord(worldPos) : Vec2i{};
}

// An empty rectangle is stored as no selection, so the commands need to test just for a value and
// never work on an empty one.
void EditorRegionComp::SetSelection(std::optional<CellRect> rect) {
  _selection = rect && !rect->Empty() ? rect : std::nullopt;
  _drag = Drag::None;
  ShowOverlay();
}

void EditorRegionComp::SetToolActive(bool active) {
  _active = active;
  if (IsAlive(_panel)) _panel->SetActive(active);
  if (!active) SetSelection(std::nullopt);
}

// A drag under way wins over the stored selection: the overlay shows the span or the shifted
// rectangle, while `_selection` stays as it is until the touch ends. For example, a selection of x
// 2 to 4 dragged from cell 3 to cell 5 shows at x 4 to 6.
void EditorRegionComp::ShowOverlay() {
  if (!_overlay) return;
  if (EditorManager* m = EditorManager::Instance(); m && m->Loader()) _overlay->origin = m->Loader()->GridOrigin();
  if (_drag == Drag::Selecting) {
    _overlay->SetRect(ShapeCells::Span(_anchor, _current), true);
  } else if (_drag == Drag::Moving && _selection) {
    _overlay->SetRect(Shifted(*_selection, {_current.x - _anchor.x, _current.y - _anchor.y}), true);
  } else if (_selection) {
    _overlay->SetRect(*_selection, true);
  } else {
    _overlay->Clear();
  }
}

void EditorRegionComp::OnTouchBegan(Vec3 worldPos) {
  _pointer = worldPos;
  _anchor = _current = CellAt(worldPos);
  _fingerMoved = false;
  _drag = _selection && Contains(*_selection, _anchor) ? Drag::Moving : Drag::Selecting;
}

void EditorRegionComp::OnTouchMoved(Vec3 worldPos) {
  if (_drag == Drag::None) return;
  _pointer = worldPos;
  // Set even when the cell stays the same, since the touch end uses it to tell a drag inside one
  // cell from a tap.
  _fingerMoved = true;
  Vec2i cell = CellAt(worldPos);
  if (cell.x == _current.x && cell.y == _current.y) return;
  _current = cell;
  ShowOverlay();
}

void EditorRegionComp::OnClicked(Vec3 worldPos) {
  // A tap outside the selection ends it; a tap inside keeps it.
  if (!_selection || !Contains(*_selection, CellAt(worldPos))) {
    _drag = Drag::None;
    SetSelection(std::nullopt);
  }
}

void EditorRegionComp::OnTouchEnded(Vec3) {
  Drag drag = _drag;
  // Cleared first so that the ShowOverlay at the end draws the stored selection and not the
  // finished drag.
  _drag = Drag::None;
  bool moved = _current.x != _anchor.x || _current.y != _anchor.y;
  // A drag that stays inside one cell selects that cell.
  if (drag == Drag::Selecting && _fingerMoved) {
    SetSelection(ShapeCells::Span(_anchor, _current));
  } else if (drag == Drag::Moving && moved && _selection) {
    if (EditorManager* m = EditorManager::Instance())
      SetSelection(m->MoveRegion(*_selection, {_current.x - _anchor.x, _current.y - _anchor.y}));
  }
  ShowOverlay();
}

bool EditorRegionComp::Copy() {
  EditorManager* m = EditorManager::Instance();
  if (!m || !_selection) return false;
  EditorClipboard::Instance().Set(m->CopyRegion(*_selection));
  AudioManager::playSound(SoundType::CLICK);
  return true;
}

bool EditorRegionComp::Cut() {
  EditorManager* m = EditorManager::Instance();
  if (!m || !_selection) return false;
  // The copy must come before the clear, which empties the cells it reads.
  EditorClipboard::Instance().Set(m->CopyRegion(*_selection));
  m->ClearRegion(*_selection);
  SetSelection(std::nullopt);
  return true;
}

bool EditorRegionComp::Paste() {
  EditorManager* m = EditorManager::Instance();
  std::optional<EditorRegion> region = EditorClipboard::Instance().Get();
  if (!m || !region || region->width <= 0) return false;
  Vec2i at = CellAt(_pointer);
  // Halves are rounded down: a region 5 wide and 4 high pasted at cell (10, 10) starts at (8, 8)
  // and covers x 8 to 12 and y 8 to 11.
  SetSelection(m->PasteRegion(*region, {at.x - region->width / 2, at.y - region->height / 2}));
  return true;
}

bool EditorRegionComp::Duplicate() {
  EditorManager* m = EditorManager::Instance();
  if (!m || !_selection) return false;
  EditorRegion region = m->CopyRegion(*_selection);
  // The selection still has its old value while the arguments are built, so one that ends at x 7
  // puts the copy's corner at x 8, on the same lowest row.
  SetSelection(m->PasteRegion(region, {_selection->maxX + 1, _selection->minY}));
  return true;
}

bool EditorRegionComp::Delete() {
  EditorManager* m = EditorManager::Instance();
  if (!m || !_selection) return false;
  m->ClearRegion(*_selection);
  SetSelection(std::nullopt);
  return true;
}

bool EditorRegionComp::Flip(bool horizontal) {
  EditorManager* m = EditorManager::Instance();
  if (!m || !_selection) return false;
  SetSelection(m->TurnRegion(*_selection, horizontal ? RegionTurn::Kind::FlipX : RegionTurn::Kind::FlipY));
  return true;
}

bool EditorRegionComp::Turn(bool clockwise) {
  EditorManager* m = EditorManager::Instance();
  if (!m || !_selection) return false;
  SetSelection(
      m->TurnRegion(*_selection, clockwise ? RegionTurn::Kind::Clockwise : RegionTurn::Kind::CounterClockwise));
  return true;
}

bool EditorRegionComp::Nudge(Vec2i step) {
  EditorManager* m = EditorManager::Instance();
  if (!m || !_selection) return false;
  SetSelection(m->MoveRegion(*_selection, step));
  return true;
}

void EditorRegionComp::Update() {
  // The mouse over the level is the pointer a paste lands at; on a touch screen the last touch of the level is.
  Vec2 mouse = Input::mousePosition();
  // A mouse at rest leaves `_pointer` alone, so a point set by a touch is not overwritten each
  // frame. This runs before the `_active` test, so the pointer is also kept up while another tool
  // is chosen.
  if ((mouse.x != _lastMouse.x || mouse.y != _lastMouse.y) && !Input::IsPointerOverUi(-1))
    if (Camera* cam = Camera::main()) _pointer = cam->ScreenToWorldPoint({mouse.x, mouse.y, 0});
  _lastMouse = mouse;
  if (!_active) return;
  bool has = _selection.has_value();
  // PASTE stays available: the system clipboard may hold a region from another run of the game.
  for (Button* b : {_btnCopy, _btnCut, _btnDuplicate, _btnDelete, _btnFlipX, _btnFlipY, _btnTurnLeft, _btnTurnRight})
    if (b && b->interactable != has) b->interactable = has;
}

}  // namespace umb
