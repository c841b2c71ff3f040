#pragma once
#include "editor/tools/action_type.h"
#include "platform/engine/component.h"

namespace umb {

class EditorDrawComp;
class EditorEraseComp;
class EditorMoveComp;
class EditorRegionComp;
class EditorSelectComp;
class EditorZoomComp;
class TileItemObject;

/// Holds the current tool and hands each of the touch manager's events to the component that does the work.
class TileEditorController : public Component {
 public:
  EditorDrawComp* _drawComp = nullptr;
  EditorMoveComp* _moveComp = nullptr;
  EditorZoomComp* _zoomComp = nullptr;
  EditorEraseComp* _eraseComp = nullptr;
  EditorSelectComp* _selectComp = nullptr;
  EditorRegionComp* _regionComp = nullptr;
  Ref<GameObject> _bottomPanel;
  /// The draw tool's shape buttons, shown with it.
  Ref<GameObject> _shapePanel;

  ActionType Action() const { return _action; }
  void SetActionType(ActionType action);
  void DoSelectItem(TileItemObject* item);
  void OnButtonZoomInTouched();
  void OnButtonZoomOutTouched();

  void OnStartTouched(GameObject* obj, Vec3 worldPos);
  void OnClickedObject(GameObject* obj, Vec3 worldPos);
  void OnStartHoldingScreen(GameObject* obj, Vec3 worldPos);
  void OnEndHoldingScreen(GameObject* obj, Vec3 worldPos);
  void OnTouchMoving(GameObject* obj, Vec3 worldPos, Vec3 delta);
  void OnTouchEnding(GameObject* obj, Vec3 worldPos);
  void OnNotifyObjectDataChanged();

  void Start() override;

 private:
  void Bind();
  ActionType _action = ActionType::Draw;
  bool _holding = false;
  bool _bound = false;
};

/// The erase tool.
class EditorEraseComp : public Component {
 public:
  void EraseTileAtPos(Vec3 pos);
};

}  // namespace umb
