/*
 * Routes touch events to the tool component that matches the current action. Bind subscribes to
 * the touch manager once, and from then on its events arrive as start, moves, a possible hold,
 * then click or end hold, and last the end. The _holding flag, set by a long press, splits a drag
 * in two: with it the finger draws or erases, without it the view component gets the movement.
 * SetActionType switches panels and closes whatever the previous tool had open, so it is the way
 * to change _action.
 */
#include "editor/tools/tile_editor_controller.h"

#include "editor/core/editor_manager.h"
#include "editor/tools/editor_draw_comp.h"
#include "editor/tools/editor_move_comp.h"
#include "editor/tools/editor_region_comp.h"
#include "editor/tools/editor_select_comp.h"
#include "editor/tools/editor_zoom_comp.h"
#include "editor/touch/touch_manager.h"
#include "editor/touch/touch_object.h"
#include "level/map_data_loader.h"
#include "platform/engine/game_object.h"

namespace umb {

void EditorEraseComp::EraseTileAtPos(Vec3 pos) {
  if (EditorManager* m = EditorManager::Instance()) m->Erase(pos);
}

void TileEditorController::Start() { Bind(); }

void TileEditorController::Bind() {
  // Listeners must be added once, or each touch would be handled twice. The flag stays false while
  // there is no TouchManager, so the next Start or SetActionType tries again.
  if (_bound) return;
  TouchManager* tm = TouchManager::Instance();
  if (!tm) return;
  _bound = true;
  tm->_startTouchEvent.AddListener([this](GameObject* o, Vec3 p) { OnStartTouched(o, p); });
  tm->_clickEvent.AddListener([this](GameObject* o, Vec3 p) { OnClickedObject(o, p); });
  tm->_startHoldEvent.AddListener([this](GameObject* o, Vec3 p) { OnStartHoldingScreen(o, p); });
  tm->_endHoldEvent.AddListener([this](GameObject* o, Vec3 p) { OnEndHoldingScreen(o, p); });
  tm->_moveEvent.AddListener([this](GameObject* o, Vec3 p, Vec3 d) { OnTouchMoving(o, p, d); });
  tm->_endEvent.AddListener([this](GameObject* o, Vec3 p) { OnTouchEnding(o, p); });
  if (EditorManager* m = EditorManager::Instance()) {
    m->_objectDataChange.AddListener([this] { OnNotifyObjectDataChanged(); });
    // A rebuilt level (undo, redo, a restore) has new scene objects: the old selection is gone.
    m->_levelRebuilt.AddListener([this] {
      if (_selectComp) _selectComp->DoFinishSelect();
    });
  }
}

void TileEditorController::SetActionType(ActionType action) {
  Bind();
  _action = action;
  if (_drawComp) _drawComp->DoSelectItem(_drawComp->CurrentItem());
  if (IsAlive(_bottomPanel)) _bottomPanel->SetActive(action == ActionType::Draw);
  if (IsAlive(_shapePanel)) _shapePanel->SetActive(action == ActionType::Draw);
  // A switch in the middle of a long press has to end the drawing here, because OnHoldEnded is
  // forwarded only while the action is Draw.
  if (action != ActionType::Draw && _drawComp) _drawComp->OnTouchEnded();
  if (_regionComp) _regionComp->SetToolActive(action == ActionType::Region);
  if (action != ActionType::Select && _selectComp) _selectComp->DoFinishSelect();
  // With this off, TouchManager picks nothing when a touch begins, so the other tools receive a
  // null object and cannot drag scene objects by accident.
  if (TouchManager* tm = TouchManager::Instance()) tm->ObjectMoveEnabled = action == ActionType::Select;
}

void TileEditorController::DoSelectItem(TileItemObject* item) {
  if (_action == ActionType::Draw && _drawComp) _drawComp->DoSelectItem(item);
}

void TileEditorController::OnButtonZoomInTouched() {
  if (_zoomComp) _zoomComp->DoZoomIn();
}
void TileEditorController::OnButtonZoomOutTouched() {
  if (_zoomComp) _zoomComp->DoZoomOut();
}

void TileEditorController::OnStartTouched(GameObject* obj, Vec3 worldPos) {
  if (_action == ActionType::Select && _selectComp) {
    EditorManager* m = EditorManager::Instance();
    // Tiles have no touch object of their own: a hit on nothing or on the tilemap is resolved to a
    // proxy for the tile at that position. A scale handle is passed over, so that grabbing it
    // keeps the object being scaled as the target.
    if (!obj) {
      if (GameObject* proxy = m ? m->CheckTouchTileMap(worldPos) : nullptr) _selectComp->SetTarget(proxy);
    } else if (obj->GetComponent<TilemapTouchObject>()) {
      if (GameObject* proxy = m ? m->CheckTouchTileMap(worldPos) : nullptr) _selectComp->SetTarget(proxy);
    } else if (!obj->GetComponent<ScaleHandlerObject>()) {
      _selectComp->SetTarget(obj);
    }
  }
  if (_action == ActionType::Region && _regionComp) _regionComp->OnTouchBegan(worldPos);
  if (_moveComp) _moveComp->OnTouchBegan(worldPos);
}

void TileEditorController::OnClickedObject(GameObject* obj, Vec3 worldPos) {
  switch (_action) {
    case ActionType::Draw:
      if (_drawComp) _drawComp->OnTap(worldPos);
      break;
    case ActionType::Region:
      if (_regionComp) _regionComp->OnClicked(worldPos);
      break;
    case ActionType::Erase:
      if (_eraseComp) _eraseComp->EraseTileAtPos(worldPos);
      break;
    case ActionType::Select: {
      EditorManager* m = EditorManager::Instance();
      // A tap clears the selection only if it hit neither an object nor a tile; a missing manager
      // or loader counts as no tile.
      bool tile = m && m->Loader() && !m->Loader()->IsEmptyTile(worldPos);
      if (!obj && !tile && _selectComp) _selectComp->DoFinishSelect();
      break;
    }
  }
}

void TileEditorController::OnStartHoldingScreen(GameObject*, Vec3 worldPos) {
  if (_action == ActionType::Draw && _drawComp) _drawComp->OnHoldStarted(worldPos);
  if (_action == ActionType::Erase && _eraseComp) _eraseComp->EraseTileAtPos(worldPos);
  if (EditorManager* m = EditorManager::Instance()) m->ShowHoldingEffect(worldPos);
  // Set after the first cell was handled at the press position; later moves of the same touch then
  // continue the stroke instead of panning.
  _holding = true;
}

void TileEditorController::OnEndHoldingScreen(GameObject*, Vec3 worldPos) {
  if (_action == ActionType::Draw && _drawComp) _drawComp->OnHoldEnded(worldPos);
  _holding = false;
}

void TileEditorController::OnTouchMoving(GameObject* obj, Vec3 worldPos, Vec3 delta) {
  if (_action == ActionType::Region) {
    // A drag in the region tool selects or moves; the secondary mouse buttons still pan.
    if (_regionComp) _regionComp->OnTouchMoved(worldPos);
    return;
  }
  if (_holding && _action == ActionType::Draw && _drawComp) _drawComp->OnHoldMoved(worldPos);
  if (_holding && _action == ActionType::Erase && _eraseComp) _eraseComp->EraseTileAtPos(worldPos);
  // Panning needs a drag that began on no object, since a picked object is already following the
  // finger through TouchManager.
  if (!_holding && !obj && _moveComp) _moveComp->OnTouchMoved(worldPos, delta);
}

void TileEditorController::OnTouchEnding(GameObject*, Vec3 worldPos) {
  if (_moveComp) _moveComp->OnTouchEnded(worldPos);
  if (EditorManager* m = EditorManager::Instance()) m->FinishHolding();
  // Runs in any tool, after the click or end-hold event of the same touch, so the draw component
  // has had OnHoldEnded before this call.
  if (_drawComp) _drawComp->OnTouchEnded();
  if (_action == ActionType::Region && _regionComp) _regionComp->OnTouchEnded(worldPos);
  _holding = false;
}

void TileEditorController::OnNotifyObjectDataChanged() {
  // Passes the same target in again so that the selection is set up from the changed data.
  if (_action == ActionType::Select && _selectComp && _selectComp->Target())
    _selectComp->SetTarget(_selectComp->Target());
}

}  // namespace umb
