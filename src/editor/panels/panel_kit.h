#pragma once
#include <string>
#include <vector>

#include "platform/engine/math_types.h"
#include "platform/ui/text_field.h"

namespace umb {

class Button;
class DropDown;
class GameObject;
class Switch;
class Text;
class Transform;

/// Builders of the side panel's rows in the game's look. Positions are from the centre of the row's section;
/// sections are kPanelWidth wide and stack in the side panel's column.
class PanelKit {
 public:
  static constexpr float kPanelWidth = 284;
  /// A section of the column: a raised rounded plate `height` high.
  static GameObject* Section(Transform* parent, const std::string& name, float height);
  /// A bare row inside a section (for rows that show and hide), `height` high, centred at `y`.
  static GameObject* Row(Transform* parent, const std::string& name, float y, float height);
  static Text* Label(Transform* parent, const std::string& text, Vec2 pos, Vec2 size, float fontSize = 18,
                     bool dim = true);
  static TextField* Field(Transform* parent, const std::string& name, Vec2 pos, Vec2 size,
                          TextField::ContentType type = TextField::ContentType::DecimalNumber);
  static Button* SmallButton(Transform* parent, const std::string& name, const std::string& caption, Vec2 pos,
                             Vec2 size, Rgba color, float fontSize = 18);
  static Switch* SwitchAt(Transform* parent, const std::string& name, Vec2 pos);
  static DropDown* Drop(Transform* parent, const std::string& name, const std::vector<std::string>& options,
                        Vec2 pos, Vec2 size);
  static void Show(GameObject* o, bool shown);
};

}  // namespace umb
