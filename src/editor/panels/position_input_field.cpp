/*
 * Translates between the world values kept in level data and the cell values a user reads and
 * types. SetValue fills the text without notifying, while a finished edit goes through FromShown
 * and out by the event, so refreshing a panel does not echo back as an edit. SpeedInputField
 * replaces only the two conversions.
 */
#include "editor/panels/position_input_field.h"

#include "editor/touch/editor_utils.h"
#include "editor/touch/level_editor_config.h"
#include "platform/engine/game_object.h"
#include "platform/ui/text_field.h"

namespace umb {

// The lookup runs once and a missing field is remembered too, so the TextField must exist before
// the first call.
TextField* PositionInputField::Field() {
  if (!_initialized) {
    _inputField = GetComponent<TextField>();
    _initialized = true;
  }
  return _inputField;
}

// With cells 2 wide, world 5 shows as 5 / 2 - 0.5 = 2, and typing 2 gives back 5.
float PositionInputField::ToShown(float world) const { return world / LevelEditorConfig::CellSize.x - 0.5f; }
float PositionInputField::FromShown(float shown) const { return (shown + 0.5f) * LevelEditorConfig::CellSize.x; }
float SpeedInputField::ToShown(float world) const { return world / LevelEditorConfig::CellSize.x; }
float SpeedInputField::FromShown(float shown) const { return shown * LevelEditorConfig::CellSize.x; }

void PositionInputField::SetValue(float world) {
  _currentValue = world;
  if (TextField* f = Field()) f->SetTextWithoutNotify(EditorUtils::FloatToString(ToShown(world)));
}

void PositionInputField::OnEnable() {
  TextField* f = Field();
  // A non-zero id means already subscribed; a second listener would report each edit twice.
  if (!f || _listener) return;
  _listener = f->onEndEdit.AddListener([this](const std::string& text) {
    _currentValue = FromShown(EditorUtils::StringToFloat(text, 0));
    _onValueChanged.Invoke(_currentValue);
  });
}

void PositionInputField::OnDisable() {
  if (_inputField && _listener && IsAlive(_inputField)) _inputField->onEndEdit.RemoveListener(_listener);
  _listener = 0;
}

}  // namespace umb
