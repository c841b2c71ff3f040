#pragma once
#include <string>

#include "platform/engine/math_types.h"
#include "platform/render/render_types.h"

namespace umb {

class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
struct UiSprite;

/// Small makers of the game's interface elements in its one look (dark glass panels with a glowing rim,
/// pastel accent buttons, light text). Positions and sizes are canvas units of the 1280 x 720 reference.
class UiBuilder {
 public:
  /// An element placed by anchors (min = max for a point anchor), pivot, anchored position and size.
  static GameObject* Rect(const std::string& name, Transform* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                          Vec2 position, Vec2 size);
  /// Centred on the parent's centre.
  static GameObject* Centered(const std::string& name, Transform* parent, Vec2 position, Vec2 size);
  /// Covering the whole parent.
  static GameObject* Stretched(const std::string& name, Transform* parent);
  static RectTransform* RT(GameObject* object);

  /// A full-screen interface root with its canvas (draw and touch order `sortOrder`).
  static GameObject* CanvasRoot(const std::string& name, int sortOrder, Transform* parent = nullptr);
  /// Dark translucent rounded fill, thin light border and a soft outer glow on `object`.
  static Image* DressPanel(GameObject* object, Rgba glow);
  static Image* AddImage(GameObject* object, const UiSprite& sprite, Rgba color, bool raycast = false);
  static Image* AddFill(GameObject* object, Rgba color, bool raycast = false);
  static Text* AddText(GameObject* object, const std::string& text, float size, Rgba color, TextAlignH h,
                       TextAlignV v, bool bold = false);
  /// A pastel rounded button with a dark bold caption (the caption is the button's only Text).
  static Button* TextButton(const std::string& name, Transform* parent, Vec2 position, Vec2 size,
                            const std::string& caption, Rgba color, float fontSize = 28);
  /// A round dark button with a light icon (its first Image is the background).
  static Button* IconButton(const std::string& name, Transform* parent, Vec2 anchor, Vec2 position, float size,
                            const UiSprite& icon, Rgba iconColor);
};

}  // namespace umb
