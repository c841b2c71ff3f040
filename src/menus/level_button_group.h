#pragma once
#include <string>
#include <vector>

#include "core/area_config.h"
#include "platform/engine/component.h"
#include "platform/engine/math_types.h"

namespace umb {

class LevelButton;

/// One area page of the level select: a centred grid of its level buttons, five to a row.
/// The root of the "Menus/AreaPage" template.
class LevelButtonGroup : public Component {
 public:
  static constexpr const char* kTemplatePath = "Menus/AreaPage";

  Vec2 buttonSpace{100, 100};
  /// Template of one button; nothing is built when no template has this path.
  std::string buttonTemplate = "Menus/LevelButton";

  /// Builds and places the area's buttons and refreshes them.
  void UpdateUi(const AreaConfig& config);
  void UpdateLevelStatus();
  const std::vector<Ref<LevelButton>>& buttons() const { return _buttons; }
  const AreaConfig& config() const { return _config; }

  /// Anchored position of button `i` of `n` in a grid of `buttonSpace` cells.
  static Vec2 GridPosition(int i, int n, Vec2 buttonSpace);

  static GameObject* BuildTemplate(Transform* parent);

 private:
  std::vector<Ref<LevelButton>> _buttons;
  AreaConfig _config;
};

}  // namespace umb
