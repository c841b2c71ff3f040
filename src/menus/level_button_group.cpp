/*
 * Builds one area's page by loading a button per level, numbering it, refreshing it and placing it
 * in a centred grid; later refreshes reuse the same buttons.
 */
#include "menus/level_button_group.h"

#include "core/game_config.h"
#include "core/resources_utils.h"
#include "platform/engine/game_object.h"
#include "platform/ui/rect_transform.h"
#include "ui/dialogs/ui_builder.h"
#include "menus/level_button.h"

namespace umb {

Vec2 LevelButtonGroup::GridPosition(int i, int n, Vec2 buttonSpace) {
  // Rounded up. The row length then comes from n over rows, which evens the grid out: with a limit
  // of 5, n = 8 gives 2 rows of 4.
  int rows = (n + GameConfig::MAX_LEVEL_PER_ROW - 1) / GameConfig::MAX_LEVEL_PER_ROW;
  if (rows < 1) rows = 1;
  int perRow = n / rows;
  if (perRow < 1) perRow = 1;
  int row = i / perRow;
  // Centred on the page with y upwards: for 10 buttons and a 150 by 112 spacing, button 0 lands at
  // (-300, 56).
  float x = buttonSpace.x * (static_cast<float>(i - row * perRow) - static_cast<float>(perRow - 1) * 0.5f);
  float y = buttonSpace.y * (static_cast<float>(rows - 1) * 0.5f - static_cast<float>(row));
  return {x, y};
}

// Call once per page: buttons are added to those already there, not replaced.
void LevelButtonGroup::UpdateUi(const AreaConfig& config) {
  _config = config;
  if (!Templates::Exists(buttonTemplate)) return;
  int n = config.ToLevel - config.FromLevel + 1;
  for (int i = 0; i < n; ++i) {
    auto* button = ResourcesUtils::Load<LevelButton>(buttonTemplate, transform());
    if (!button) return;
    button->SetLevelNumber(config.FromLevel + i);
    button->UpdateLevelStatus();
    if (auto* rt = button->GetComponent<RectTransform>()) rt->anchoredPosition = GridPosition(i, n, buttonSpace);
    _buttons.push_back(button);
  }
}

void LevelButtonGroup::UpdateLevelStatus() {
  for (LevelButton* b : _buttons)
    if (b) b->UpdateLevelStatus();
}

GameObject* LevelButtonGroup::BuildTemplate(Transform* parent) {
  GameObject* page = UiBuilder::Centered("AreaPage", parent, {0, 0}, {900, 480});
  auto* group = page->AddComponent<LevelButtonGroup>();
  group->buttonSpace = {150, 112};
  return page;
}

}  // namespace umb
