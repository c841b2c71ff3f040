/*
 * Declares the panel that edits a single path dot. The dot, its record and its index are taken
 * from the target together, and as a set they decide which element an edit reaches.
 */
#pragma once
#include <memory>

#include "editor/panels/base_object_property.h"
#include "platform/engine/ref.h"

namespace umb {

class Button;
class MoveDotObject;
class PositionInputField;
class SpeedInputField;
class TextField;

/// One selected path dot: where it stands (in cells), the speed and wait of its element, snapping and preview.
class MoveDotProperty : public BaseObjectProperty {
 public:
  PositionInputField* _posXField = nullptr;
  PositionInputField* _posYField = nullptr;
  SpeedInputField* _speedField = nullptr;
  TextField* _delayField = nullptr;
  Button* _btnSnapOn = nullptr;
  Button* _btnSnapOff = nullptr;
  Button* _btnPlay = nullptr;
  Button* _btnStop = nullptr;

  static MoveDotProperty* Build(Transform* column);
  void OnInputPosXChanged(float val);
  void OnInputPosYChanged(float val);
  void OnTextSpeedChanged(float value);
  void OnTextDelayChanged(const std::string& text);
  void OnButtonSnapTouched(bool snap);
  void OnButtonPlayTouched();
  void OnButtonStopTouched();
  void Reset() override;

 protected:
  void Initialization() override;
  void ProcessLastTarget(GameObject* last) override;

 private:
  void Save();
  void UpdateButtons();
  void OnDotMoved(Vec2 pos);
  Ref<MoveDotObject> _dragComp;
  // Shared ownership keeps the record alive while the panel is bound to it.
  std::shared_ptr<LevelObjectData> _data;
  // Position in the record's PathElements, or -1 when no element is bound.
  int _index = -1;
  // Handle of the subscription to the dot's position event; 0 means there is none.
  std::uint64_t _listener = 0;
};

}  // namespace umb
