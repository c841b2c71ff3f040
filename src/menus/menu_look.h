#pragma once
#include <string>

#include "platform/engine/math_types.h"

namespace umb {

class Button;
class GlowField;
class Image;
class GameObject;
class Text;
class Transform;
struct UiSprite;

/// The menus' one look: black with drifting light, glowing titles, glass buttons. Canvas units of a 720-high
/// reference (the width follows the screen: 1280 at 16:9, 960 at 4:3).
class MenuLook {
 public:
  static constexpr Rgba kCyan{0.20f, 0.82f, 1.0f, 1};
  static constexpr Rgba kViolet{0.62f, 0.48f, 1.0f, 1};
  static constexpr Rgba kGold{1.0f, 0.78f, 0.32f, 1};
  static constexpr Rgba kGreen{0.38f, 1.0f, 0.62f, 1};

  /// A full-screen canvas that keeps the reference height.
  static GameObject* Canvas(const std::string& name, int sortOrder = 0);
  /// Black, a soft haze of `tint` and the drifting motes, behind everything else on the canvas.
  static GlowField* Backdrop(GameObject* canvas, Rgba tint, Rgba second);
  /// The colour pair of an area's pages.
  static void AreaTint(int area, Rgba& a, Rgba& b);
  /// The dark glass panel with a rim and a soft glow of `glow` on `object` (its fill takes touches).
  static Image* Panel(GameObject* object, Rgba glow);
  /// Text with a halo: blurred copies in `glow` under a bright core; returns the core.
  static Text* GlowText(Transform* parent, const std::string& name, const std::string& text, float size, Vec2 position,
                        Vec2 box, Rgba color, Rgba glow);
  /// The halo copies of `core` follow its text: call after changing it.
  static void SyncGlow(Text* core);
  /// A glass button with a glowing rim in `accent`, a bright caption and an optional icon left of it.
  static Button* GlassButton(Transform* parent, const std::string& name, const std::string& caption, Vec2 position,
                             Vec2 size, Rgba accent, const UiSprite* icon = nullptr, float fontSize = 30);
  /// A round icon button anchored at a screen corner (anchor in 0..1, offset in canvas units).
  static Button* RoundButton(Transform* parent, const std::string& name, Vec2 anchor, Vec2 offset, float size,
                             const UiSprite& icon, Rgba color);
  /// The back button of every sub-screen, top left.
  static Button* BackButton(Transform* parent);
};

}  // namespace umb
