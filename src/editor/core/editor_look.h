#pragma once
#include <functional>
#include <string>

#include "platform/engine/math_types.h"

namespace umb {

class Button;
class GameObject;
class Text;
class Transform;
struct UiSprite;

/// The look of the editor's screens, which must be the menus' own: the menus live above the editor, so the app
/// hands their makers in at start-up. Until then plain makers of the dialog toolkit stand in.
struct EditorLook {
  static constexpr Rgba kCyan{0.20f, 0.82f, 1.0f, 1};
  static constexpr Rgba kViolet{0.62f, 0.48f, 1.0f, 1};
  static constexpr Rgba kGold{1.0f, 0.78f, 0.32f, 1};
  static constexpr Rgba kGreen{0.38f, 1.0f, 0.62f, 1};

  using CanvasFn = std::function<GameObject*(const std::string& name, int sortOrder)>;
  using BackdropFn = std::function<void(GameObject* canvas, Rgba tint, Rgba second)>;
  using GlassButtonFn = std::function<Button*(Transform* parent, const std::string& name, const std::string& caption,
                                              Vec2 position, Vec2 size, Rgba accent, const UiSprite* icon,
                                              float fontSize)>;
  using BackButtonFn = std::function<Button*(Transform* parent)>;
  using GlowTextFn = std::function<Text*(Transform* parent, const std::string& name, const std::string& text,
                                         float size, Vec2 position, Vec2 box, Rgba color, Rgba glow)>;

  static void Connect(CanvasFn canvas, BackdropFn backdrop, GlassButtonFn glassButton, BackButtonFn backButton,
                      GlowTextFn glowText);
  static void Disconnect();

  /// A full-screen canvas of a 720-unit height.
  static GameObject* Canvas(const std::string& name, int sortOrder = 0);
  static void Backdrop(GameObject* canvas, Rgba tint, Rgba second);
  static Button* GlassButton(Transform* parent, const std::string& name, const std::string& caption, Vec2 position,
                             Vec2 size, Rgba accent, const UiSprite* icon = nullptr, float fontSize = 30);
  static Button* BackButton(Transform* parent);
  static Text* GlowText(Transform* parent, const std::string& name, const std::string& text, float size,
                        Vec2 position, Vec2 box, Rgba color, Rgba glow);
};

}  // namespace umb
