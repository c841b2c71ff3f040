/*
 * Polls mouse and keyboard in Update and passes what it finds to the select, region and zoom tools
 * or to callbacks. The mouse part runs first with its own UI and dialog tests; the keyboard part
 * after it is skipped as a whole while a text field has focus or a dialog is open. A held Ctrl
 * takes the keyboard over, and after that an active region selection gets the arrows in place of
 * the selected object. Pan and right click keep state between frames to tell a press from a hold
 * and a release.
 */
#include "editor/tools/editor_shortcuts.h"

#include <cmath>

#include "editor/core/editor_manager.h"
#include "editor/tools/editor_move_comp.h"
#include "editor/tools/editor_region_comp.h"
#include "editor/tools/editor_select_comp.h"
#include "editor/tools/editor_zoom_comp.h"
#include "editor/touch/level_editor_config.h"
#include "editor/touch/touch_manager.h"
#include "editor/touch/touch_object.h"
#include "level/level_object_data.h"
#include "level/tilemap_store_comp.h"
#include "platform/engine/game_object.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text_field.h"
#include "ui/dialogs/dialog_manager.h"

namespace umb {

namespace {
// Being selected in the event system is not enough: the object must be alive, hold a TextField,
// and that field must have focus.
bool Typing() {
  EventSystem* es = EventSystem::current();
  GameObject* sel = es ? es->selected() : nullptr;
  auto* field = NotDestroyed(sel) ? sel->GetComponent<TextField>() : nullptr;
  return field && field->isFocused();
}
bool DialogOpen() {
  DialogManager* m = DialogManager::Instance();
  return m && m->DialogCount() > 0;
}
}  // namespace

// Records go through the manager, a tilemap moves if its next cell is empty, and a draggable
// object gets a world offset. A record of type SubBackground or Light is passed over by the first
// test, so it moves only if its object has one of the later components.
bool EditorShortcuts::MoveSelection(Vec2i step) {
  EditorManager* m = EditorManager::Instance();
  GameObject* target = _selectComp ? _selectComp->Target() : nullptr;
  if (!m || !NotDestroyed(target)) return false;
  if (auto* t = target->GetComponent<TouchDataObject>(); t && t->Data &&
                                                       t->Data->Config.Type != ObjectType::SubBackground &&
                                                       t->Data->Config.Type != ObjectType::Light) {
    return m->TranslateObject(t->Data, step);
  }
  if (auto* store = target->GetComponent<TilemapStoreComp>()) {
    if (!m->IsEmptyAtTileCoord({store->TileCoord.x + step.x, store->TileCoord.y + step.y})) return false;
    m->TranslateTilemap(store, step);
    m->NotifyDataChanged();
    return true;
  }
  if (auto* drag = target->GetComponent<DragObject>()) {
    Vec3 p = drag->transform()->position();
    // The step counts cells while the transform is in world units, so it is scaled by the cell
    // size.
    p.x += step.x * LevelEditorConfig::CellSize.x;
    p.y += step.y * LevelEditorConfig::CellSize.y;
    drag->transform()->setPosition(p);
    drag->PositionEvent().Invoke(drag->gameObject(), p.xy());
    drag->NotifyPositionChanged();
    return true;
  }
  return false;
}

void EditorShortcuts::Update() {
  Vec2 mouse = Input::mousePosition();
  // Panning with the secondary buttons works over the level only, like every other touch of it.
  bool held = Input::GetMouseButton(1) || Input::GetMouseButton(2);
  // The UI test applies to the start alone, so a pan that began over the level goes on when the
  // pointer crosses a panel. The first frame just stores the point; movement counts from the next
  // one.
  if (held && !_panning && !Input::IsPointerOverUi(-1)) {
    _panning = true;
    _panFrom = mouse;
  } else if (held && _panning) {
    EditorMoveComp::PanByScreen(_panFrom, mouse);
    _panFrom = mouse;
  } else if (!held) {
    _panning = false;
  }

  // A right click that does not drag picks what lies under it.
  bool right = Input::GetMouseButton(1);
  if (right && !_rightHeld) {
    _rightFrom = mouse;
    // Remembered from the press, so a click begun on the UI and released over the level picks
    // nothing.
    _rightOverUi = Input::IsPointerOverUi(-1);
  } else if (!right && _rightHeld && !_rightOverUi && !Typing() && !DialogOpen()) {
    float dx = mouse.x - _rightFrom.x, dy = mouse.y - _rightFrom.y;
    // Compares the squared distance, so up to 4 pixels of movement still count as a click: (3, 2)
    // gives 13 and picks, (4, 1) gives 17 and does not.
    if (dx * dx + dy * dy <= 16 && onPick)
      if (Camera* cam = Camera::main()) onPick(cam->ScreenToWorldPoint({mouse.x, mouse.y, 0}));
  }
  // Updated last, since the tests above need the previous frame's state to see the press and the
  // release.
  _rightHeld = right;

  // The factor is raised to the scroll amount: at 0.9, a scroll of 1 gives 0.9 and shows less, 2
  // gives 0.81, and -1 gives about 1.11 and shows more.
  float wheel = Input::mouseScrollDelta().y;
  if (wheel != 0 && _zoomComp && !Input::IsPointerOverUi(-1) && !DialogOpen())
    _zoomComp->ZoomAbout(mouse, std::pow(wheelFactor, wheel));

  if (Typing() || DialogOpen()) return;
  bool ctrl = Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl);
  bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
  if (ctrl) {
    if (Input::GetKeyDown(KeyCode::Z)) {
      if (shift) {
        if (onRedo) onRedo();
      } else if (onUndo) {
        onUndo();
      }
    } else if (Input::GetKeyDown(KeyCode::Y) && onRedo) {
      onRedo();
    } else if (_regionComp && Input::GetKeyDown(KeyCode::C)) {
      _regionComp->Copy();
    } else if (_regionComp && Input::GetKeyDown(KeyCode::X)) {
      _regionComp->Cut();
    } else if (_regionComp && Input::GetKeyDown(KeyCode::D)) {
      _regionComp->Duplicate();
    } else if (_regionComp && Input::GetKeyDown(KeyCode::V)) {
      // A paste is the region tool's: it becomes the selection there.
      if (!_regionComp->ToolActive() && onChooseTool) onChooseTool(3);
      _regionComp->Paste();
    }
    // Returns for any held Ctrl, so Ctrl with a digit, an arrow or Escape does not reach the plain
    // keys below.
    return;
  }
  // Read once, before the keys act: if Delete ends the selection in this frame, the arrows still
  // do not fall through to the selected object.
  bool region = _regionComp && _regionComp->ToolActive() && _regionComp->Selection();
  if (region) {
    if (Input::GetKeyDown(KeyCode::Delete) || Input::GetKeyDown(KeyCode::Backspace)) _regionComp->Delete();
    const std::pair<KeyCode, Vec2i> steps[] = {{KeyCode::LeftArrow, {-1, 0}},
                                               {KeyCode::RightArrow, {1, 0}},
                                               {KeyCode::UpArrow, {0, 1}},
                                               {KeyCode::DownArrow, {0, -1}}};
    for (const auto& [key, step] : steps)
      if (Input::GetKeyDownOrRepeat(key)) _regionComp->Nudge(step);
    if (Input::GetKeyDown(KeyCode::Escape)) {
      _regionComp->SetSelection(std::nullopt);
      // Stops here so that one press of Escape does not also end the object selection or open the
      // settings.
      return;
    }
  }
  if (Input::GetKeyDown(KeyCode::Delete) && _selectComp && _selectComp->Target() && _selectComp->DeleteShown())
    _selectComp->OnButtonDeleteTouched();
  const std::pair<KeyCode, Vec2i> arrows[] = {{KeyCode::LeftArrow, {-1, 0}},
                                              {KeyCode::RightArrow, {1, 0}},
                                              {KeyCode::UpArrow, {0, 1}},
                                              {KeyCode::DownArrow, {0, -1}}};
  for (const auto& [key, step] : arrows)
    if (!region && Input::GetKeyDownOrRepeat(key)) MoveSelection(step);
  const KeyCode tools[] = {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3, KeyCode::Alpha4};
  // The callback takes a zero-based index: key 1 gives 0 and key 4 gives 3, the index a Ctrl+V
  // asks for above.
  for (int i = 0; i < 4; ++i)
    if (Input::GetKeyDown(tools[i]) && onChooseTool) onChooseTool(i);
  if (Input::GetKeyDown(KeyCode::Escape)) {
    if (_selectComp && _selectComp->Target())
      _selectComp->DoFinishSelect();
    else if (onSettings)
      onSettings();
  }
}

}  // namespace umb
