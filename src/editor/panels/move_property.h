#pragma once
#include <string>
#include <vector>

#include "editor/panels/base_object_property.h"
#include "level/level_document.h"
#include "platform/engine/ref.h"

namespace umb {

class Button;
class DropDown;
class IconButton;
class MoveDotObject;
class SpeedInputField;
class Switch;
class TextField;

/// The path of a movable object: its dots on the level, add and remove, start wait and speed, easing, loop and
/// trigger choices, and the preview.
class MoveProperty : public LevelObjectBaseProperty {
 public:
  TextField* _moveDelayText = nullptr;
  SpeedInputField* _startSpeedText = nullptr;
  Switch* _easingMoveToggle = nullptr;
  DropDown* _loopTypeBox = nullptr;
  DropDown* _triggerBox = nullptr;
  Ref<GameObject> _triggerProp;
  Button* _btnPlay = nullptr;
  Button* _btnStop = nullptr;
  IconButton* _btnMinus = nullptr;
  /// Where new dots are made (the level view's world, not the interface).
  Transform* _dotParent = nullptr;

  static MoveProperty* Build(Transform* column, Transform* dotParent);
  void OnMoveDelayChanged(const std::string& text);
  void OnTextStartSpeedChanged(float value);
  void OnEasingTypeChanged(bool value);
  void OnLoopTypeChanged(int index);
  void OnTriggerTypeChanged(int index);
  void OnButtonAddPath();
  void OnButtonRemovePath();
  void OnButtonTestMoveStart();
  void OnButtonTestMoveStop();
  void Refresh() override;
  void Reset() override;
  const std::vector<MoveDotObject*>& ActiveDots() const { return _activeDots; }
  const std::vector<MovePathEntry>& PathData() const { return _pathData; }

 protected:
  void Initialization() override;

 private:
  void SyncDotAmount();
  void HideDots();
  void SyncWorldPathToMoveElements();
  void UpdateButtons();
  void OnDotMoved(MoveDotObject* dot, Vec2 pos);
  Vec3 ObjectPosition() const;
  std::vector<MovePathEntry> _pathData;
  std::vector<MoveDotObject*> _activeDots;
  std::vector<MoveDotObject*> _inactiveDots;
  bool _isTestMoving = false;
  bool _syncing = false;
};

}  // namespace umb
