/*
 * Turns taps and holds on the level into drawing, shape, fill and pick actions with the item
 * chosen in the palette. A hold goes from OnHoldStarted through OnHoldMoved to OnHoldEnded,
 * sharing the start cell, the current end cell and a pending pick; OnTouchEnded then resets this
 * state for the next touch. The pen draws while the finger moves, whereas lines, rectangles and
 * frames show a preview and reach the editor manager once, on release.
 */
#include "editor/tools/editor_draw_comp.h"

#include <unordered_map>

#include "editor/core/editor_manager.h"
#include "editor/palette/tile_item_object.h"
#include "editor/tools/cell_overlay.h"
#include "editor/tools/shape_cells.h"
#include "level/level_object_data.h"
#include "level/map_data_loader.h"
#include "level/object_type_table.h"
#include "level/tile_data.h"
#include "platform/engine/game_object.h"
#include "platform/tilemap/tilemap.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_style.h"
#include "ui/audio/audio_manager.h"
#include "ui/dialogs/confirm_dialog.h"

namespace umb {

// Palette buttons are replaced when the tab changes, so the stored pointer is checked for life at
// each use instead of being trusted.
TileItemObject* EditorDrawComp::CurrentItem() const {
  return IsAlive(_currentItem) ? _currentItem : nullptr;
}

// A background has no cell to be drawn in, so choosing one applies it at once; the comparison
// keeps a repeated choice from marking the level as changed. Other items show the property panel,
// with the flip and rotate buttons enabled as the item's data allows. Without an item the panel is
// hidden.
void EditorDrawComp::DoSelectItem(TileItemObject* item) {
  _currentItem = NotDestroyed(item) ? item : nullptr;
  const TileItemData* data = _currentItem ? _currentItem->Data() : nullptr;
  if (!data) {
    if (IsAlive(_tileProperty)) _tileProperty->SetActive(false);
    return;
  }
  if (data->Type == ObjectType::Background) {
    if (EditorManager* m = EditorManager::Instance(); m && !(m->BackgroundData() == *data)) {
      m->SetBackgroundData(*data);
      m->MarkChanged();
    }
    return;
  }
  if (IsAlive(_tileProperty)) _tileProperty->SetActive(true);
  if (_btnFlipX) _btnFlipX->interactable = data->FlipX;
  if (_btnFlipY) _btnFlipY->interactable = data->FlipY;
  if (_btnRotateRight) _btnRotateRight->interactable = data->Rotate;
  if (_btnRotateLeft) _btnRotateLeft->interactable = data->Rotate;
}

void EditorDrawComp::DrawAtPosition(Vec3 pos) {
  TileItemObject* item = CurrentItem();
  if (!item) return;
  const TileItemData* data = item->Data();
  if (!data || data->Type == ObjectType::Background) return;
  EditorManager* m = EditorManager::Instance();
  if (!m) return;
  int cell = m->GetObjectTileId(pos);
  // A finger resting in or moving within one cell would otherwise draw there again with each
  // event. OnTouchEnded clears the remembered cell, so a new touch can draw in the same place.
  if (cell == _lastTileId) return;
  _lastTileId = cell;
  m->Draw(pos, *data, item->IsFlippedX(), item->IsFlippedY(), item->GetRotation());
}

void EditorDrawComp::OnButtonFlipXTouched() {
  AudioManager::playSound(SoundType::CLICK);
  if (TileItemObject* item = CurrentItem()) item->DoFlipX();
}
void EditorDrawComp::OnButtonFlipYTouched() {
  AudioManager::playSound(SoundType::CLICK);
  if (TileItemObject* item = CurrentItem()) item->DoFlipY();
}
void EditorDrawComp::OnButtonRotateRightTouched() {
  AudioManager::playSound(SoundType::CLICK);
  if (TileItemObject* item = CurrentItem()) item->DoRotate(true);
}
void EditorDrawComp::OnButtonRotateLeftTouched() {
  AudioManager::playSound(SoundType::CLICK);
  if (TileItemObject* item = CurrentItem()) item->DoRotate(false);
}

// --- Shapes, fill and the eyedropper -------------------------------------------------------------------------

namespace {
// Without a manager or a loader this falls back to a default cell, so callers that change the
// level check for them on their own.
Vec2i CellOf(Vec3 pos) {
  EditorManager* m = EditorManager::Instance();
  return m && m->Loader() ? m->Loader()->GetTileCoord(pos) : Vec2i{};
}
bool Filled(Vec2i cell) {
  EditorManager* m = EditorManager::Instance();
  return m && !m->IsCellEmpty(cell);
}
}  // namespace

// The buttons are matched to the shapes by position, so their order in the list must be that of
// the Shape enum.
void EditorDrawComp::SetShape(Shape shape) {
  _shape = shape;
  for (std::size_t i = 0; i < _shapeButtons.size(); ++i) {
    bool on = static_cast<int>(i) == static_cast<int>(shape);
    if (auto* img = _shapeButtons[i]->GetComponent<Image>()) img->color = on ? UiStyle::kAccent : UiStyle::kPanelRaised;
    if (auto* t = _shapeButtons[i]->gameObject()->GetComponentInChildren<Text>(true))
      t->color = on ? Rgba{0.02f, 0.06f, 0.10f, 1} : UiStyle::kText;
  }
  AudioManager::playSound(SoundType::CLICK);
}

// Pen and Fill have no extent of their own and give the start cell alone. Frame passes false to
// leave out the inside of the rectangle.
std::vector<Vec2i> EditorDrawComp::ShapeBetween(Vec2i a, Vec2i b) const {
  switch (_shape) {
    case Shape::Line: return ShapeCells::Line(a, b);
    case Shape::Rect: return ShapeCells::Rect(a, b, true);
    case Shape::Frame: return ShapeCells::Rect(a, b, false);
    default: return {a};
  }
}

// The origin is taken from the loader each time, so the preview stays aligned with the grid of the
// level now loaded.
void EditorDrawComp::ShowPreview() {
  if (!_preview) return;
  if (EditorManager* m = EditorManager::Instance(); m && m->Loader()) _preview->origin = m->Loader()->GridOrigin();
  _preview->SetCells(ShapeBetween(_holdCell, _shapeEnd));
}

void EditorDrawComp::OnTap(Vec3 pos) {
  if (_shape == Shape::Fill)
    FillAt(pos);
  else
    DrawAtPosition(pos);  // a shape of one cell
}

// Decides between picking and drawing by the cell under the finger. An empty cell starts the
// action at once; on a filled cell the choice stays open, because letting go without a move means
// a pick.
void EditorDrawComp::OnHoldStarted(Vec3 pos) {
  _holding = true;
  _holdPos = pos;
  _holdCell = _shapeEnd = CellOf(pos);
  // A filled cell may be picked up: nothing is drawn until the finger moves or lets go.
  _pickPending = Filled(_holdCell);
  if (!_pickPending) StartHoldAction();
}

void EditorDrawComp::StartHoldAction() {
  if (_shape == Shape::Pen) DrawAtPosition(_holdPos);
  if (_shape == Shape::Line || _shape == Shape::Rect || _shape == Shape::Frame) ShowPreview();
}

void EditorDrawComp::OnHoldMoved(Vec3 pos) {
  if (!_holding) return;
  // The first move settles a pending pick in favour of drawing. The delayed start runs here, so a
  // pen stroke still includes the cell where the finger went down.
  if (_pickPending) {
    _pickPending = false;
    StartHoldAction();
  }
  if (_shape == Shape::Pen) {
    DrawAtPosition(pos);
    return;
  }
  if (_shape == Shape::Fill) return;
  Vec2i cell = CellOf(pos);
  // The preview is rebuilt when the end cell changes, not for each small movement inside a cell.
  if (cell.x == _shapeEnd.x && cell.y == _shapeEnd.y) return;
  _shapeEnd = cell;
  ShowPreview();
}

// Finishes the hold according to what is still open: a pending pick comes first, then a fill, and
// the pen has already drawn its cells. Pick and fill use the position where the hold began, while
// a shape ends at the cell of the release.
void EditorDrawComp::OnHoldEnded(Vec3 pos) {
  if (!_holding) return;
  _holding = false;
  if (_preview) _preview->Clear();
  if (_pickPending) {
    _pickPending = false;
    PickAt(_holdPos);
    return;
  }
  if (_shape == Shape::Fill) {
    FillAt(_holdPos);
    return;
  }
  if (_shape == Shape::Pen) return;
  TileItemObject* item = CurrentItem();
  const TileItemData* data = item ? item->Data() : nullptr;
  EditorManager* m = EditorManager::Instance();
  if (!data || data->Type == ObjectType::Background || !m) return;
  _shapeEnd = CellOf(pos);
  m->DrawCells(ShapeBetween(_holdCell, _shapeEnd), *data, item->IsFlippedX(), item->IsFlippedY(), item->GetRotation());
}

// Also serves a touch that ends without OnHoldEnded: the preview goes away and nothing is drawn.
void EditorDrawComp::OnTouchEnded() {
  _holding = false;
  _pickPending = false;
  if (_preview) _preview->Clear();
  ResetLastTileId();
}

// Fills the connected area around the touched cell with the current item. What the seed cell
// holds, an object, a wall tile or nothing, selects the test that decides which neighbours belong
// to the area. Returns false when nothing was drawn, be it for a missing item, an identical result
// or an area above the limit.
bool EditorDrawComp::FillAt(Vec3 pos) {
  TileItemObject* item = CurrentItem();
  const TileItemData* data = item ? item->Data() : nullptr;
  EditorManager* m = EditorManager::Instance();
  if (!data || data->Type == ObjectType::Background || !m || !m->Loader() || !m->Loader()->_tilemap) return false;
  Tilemap* map = m->Loader()->_tilemap;
  Vec2i seed = CellOf(pos);
  std::uint32_t seedWord = map->GetTile(seed);
  std::shared_ptr<LevelObjectData> seedObject = m->ObjectAtCell(seed);
  bool fx = item->IsFlippedX(), fy = item->IsFlippedY();
  int rot = item->GetRotation();

  std::function<bool(Vec2i)> matches;
  std::unordered_map<int, const LevelObjectData*> objects;
  if (seedObject) {
    // Flips are kept in the sign of the scale, so an item flipped in x alone is compared with a
    // scale of -1, 1. An object with another orientation is not the same and may be painted over.
    if (seedObject->Config == *data && seedObject->Scale == Vec2{fx ? -1.0f : 1.0f, fy ? -1.0f : 1.0f} &&
        seedObject->Rotation == rot)
      return false;  // it would paint the same again
    // Indexing the objects by cell id once spares a search through the whole list for each visited
    // cell. The raw pointers are used during the flood alone, before DrawCells can replace any
    // object.
    for (const auto& o : m->Objects()) objects[o->TileId] = o.get();
    TileItemData want = seedObject->Config;
    matches = [&, want](Vec2i c) {
      auto it = objects.find(MapDataLoader::GetObjectTileId(c));
      return it != objects.end() && it->second->Config.Type == want.Type && it->second->Config.Index == want.Index;
    };
  } else if (seedWord != Tilemap::kEmpty) {
    int wallId = ObjectTypeTable::TileIdForType(data->Type);
    // The whole word is compared here, flips and rotation included, so filling with the same tile
    // in another orientation still goes ahead.
    if (wallId < MapDataLoader::INVALID_TILE_ID && TileData::FromWall(wallId, fx, fy, rot).ToWord() == seedWord)
      return false;
    // The area is matched by tile id alone: neighbours with the same tile but different flips
    // belong to it and all receive the new orientation.
    std::uint16_t tileId = TileData::FromWord(seedWord).tileId;
    matches = [map, tileId](Vec2i c) {
      std::uint32_t w = map->GetTile(c);
      return w != Tilemap::kEmpty && TileData::FromWord(w).tileId == tileId;
    };
  } else {
    matches = [m](Vec2i c) { return m->IsCellEmpty(c); };
  }
  // No value means the flood went past the limit, which is reported without drawing a part of it.
  // The tests refer to local data, so they must not be kept beyond this function.
  std::optional<std::vector<Vec2i>> cells = ShapeCells::Flood(seed, m->LevelCellLimits(), kFillCap, matches);
  if (!cells) {
    ConfirmDialog::ShowNotice("This space is too large to fill: a fill covers at most " + std::to_string(kFillCap) +
                              " cells.");
    return false;
  }
  if (cells->empty()) return false;
  m->DrawCells(*cells, *data, fx, fy, rot);
  return true;
}

// Reports the content of a cell through onPick, without changing the level. An object is looked
// for before the wall tile, so it wins where both share a cell.
bool EditorDrawComp::PickAt(Vec3 pos) {
  EditorManager* m = EditorManager::Instance();
  if (!m || !m->Loader()) return false;
  Vec2i cell = CellOf(pos);
  if (std::shared_ptr<LevelObjectData> o = m->ObjectAtCell(cell)) {
    // The remainder of a negative angle is negative, so a full turn is added first: -90 stays -90,
    // becomes 270 and is reported as 270.
    if (onPick) onPick(o->Config, o->Scale.x < 0, o->Scale.y < 0, ((o->Rotation % 360) + 360) % 360);
    return true;
  }
  // A wall tile is reported with 0 or 90 degrees and two flips. With a quarter turn a stored flip
  // comes out inverted: stored as true, it is reported as false.
  TileData td = m->Loader()->GetTileDataAt(m->Loader()->GetWorldPos2(cell));
  if (td.IsEmpty()) return false;
  const TileItemData* item = m->Loader()->GetTileItemConfigByTileData(td);
  if (!item) return false;
  // A quarter turn is stored with both flips folded in: unfold them as the tile proxy does.
  if (onPick) onPick(*item, td.flipX != td.rotated90, td.flipY != td.rotated90, td.rotated90 ? 90 : 0);
  return true;
}

}  // namespace umb
