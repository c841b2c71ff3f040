/*
 * Builds the panel section with the eight move, flip and turn buttons and points them at whatever
 * is selected. Initialization examines the target: a level object's shared data comes first, a
 * tilemap store is used when there is none, and with neither the section stays hidden. Bind then
 * hands that one source to all the buttons. A press goes to the button itself, and its data-change
 * event comes back here to bind them all again, because one change can alter what the others may
 * do.
 */
#include "editor/panels/tool_property.h"

#include "editor/panels/icon_button.h"
#include "editor/panels/panel_kit.h"
#include "editor/panels/tile_button.h"
#include "editor/touch/touch_object.h"
#include "level/tilemap_store_comp.h"
#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_style.h"

namespace umb {

ToolProperty* ToolProperty::Build(Transform* column) {
  GameObject* section = PanelKit::Section(column, "ToolProperty", 112);
  auto* panel = section->AddComponent<ToolProperty>();
  struct Spec {
    const char* name;
    const char* caption;
    TileButton::FuncType type;
  };
  using F = TileButton::FuncType;
  // Arrows on the first row, flips and turns on the second; captions read at a glance.
  const Spec specs[8] = {{"Left", "\xE2\x97\x80", F::Left},     {"Right", "\xE2\x96\xB6", F::Right},
                         {"Up", "\xE2\x96\xB2", F::Up},         {"Down", "\xE2\x96\xBC", F::Down},
                         {"FlipX", "FLIP X", F::FlipX},         {"FlipY", "FLIP Y", F::FlipY},
                         {"RotateRight", "TURN \xE2\x86\xBB", F::RotateRight},
                         {"RotateLeft", "TURN \xE2\x86\xBA", F::RotateLeft}};
  for (int i = 0; i < 8; ++i) {
    // Four buttons to a row, 70 apart around the centre: i = 5 gives x = -105 + 1 * 70 = -35 and y
    // = -26, the second place in the lower row.
    float x = -105 + (i % 4) * 70.0f, y = i < 4 ? 26.0f : -26.0f;
    Rgba color = i < 4 ? UiStyle::kAccent : Rgba{0.62f, 0.48f, 1.0f, 1};
    Button* b = PanelKit::SmallButton(section->transform(), std::string("Btn") + specs[i].name, specs[i].caption,
                                      {x, y}, {64, 44}, color, i < 4 ? 22 : 13);
    b->gameObject()->AddComponent<IconButton>();
    auto* tb = b->gameObject()->AddComponent<TileButton>();
    tb->_type = specs[i].type;
    b->onClick.AddListener([tb] { tb->OnPressed(); });
    tb->_dataChangeEvent.AddListener([panel] { panel->OnNotifyTileChanged(); });
    panel->_buttons[static_cast<std::size_t>(i)] = tb;
  }
  return panel;
}

void ToolProperty::Initialization() {
  SetShown(false);
  _objectData = nullptr;
  _storeData = nullptr;
  // The buttons are cleared before the target is examined, so an early return leaves none of them
  // bound to the previous selection.
  for (TileButton* b : _buttons) b->Clear();
  if (!IsAlive(_target)) return;
  if (auto* t = _target->GetComponent<TouchDataObject>()) _objectData = t->Data;
  if (!_objectData) _storeData = _target->GetComponent<TilemapStoreComp>();
  if (!_objectData && !_storeData) return;
  _initialized = true;
  Bind();
  SetShown(true);
}

void ToolProperty::Bind() {
  for (TileButton* b : _buttons) {
    if (_objectData)
      b->SetConfig(_objectData);
    else
      b->SetConfig(_storeData);
  }
}

void ToolProperty::OnNotifyTileChanged() {
  if (_initialized) Bind();
}

void ToolProperty::Reset() {
  BaseObjectProperty::Reset();
  _objectData = nullptr;
  _storeData = nullptr;
}

}  // namespace umb
