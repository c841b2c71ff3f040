#pragma once
#include <string>

#include "platform/engine/math_types.h"

namespace umb {

class Button;
class GameObject;
class Text;
class Transform;
struct UiSprite;

/// The look of the editor's screens, which must be the menus' own: the menus live above the editor, so the app
/// hands their look to InstallEditor at start-up. This base makes the plain look of the dialog toolkit, which
/// stands in until then (and in tests that do not care).
class EditorLook {
 public:
  static constexpr Rgba kCyan{0.20f, 0.82f, 1.0f, 1};
  static constexpr Rgba kViolet{0.62f, 0.48f, 1.0f, 1};
  static constexpr Rgba kGold{1.0f, 0.78f, 0.32f, 1};
  static constexpr Rgba kGreen{0.38f, 1.0f, 0.62f, 1};

  virtual ~EditorLook() = default;
  virtual GameObject* MakeCanvas(const std::string& name, int sortOrder);
  virtual void MakeBackdrop(GameObject* canvas, Rgba tint, Rgba second);
  virtual Button* MakeGlassButton(Transform* parent, const std::string& name, const std::string& caption,
                                  Vec2 position, Vec2 size, Rgba accent, const UiSprite* icon, float fontSize);
  virtual Button* MakeBackButton(Transform* parent);
  virtual Text* MakeGlowText(Transform* parent, const std::string& name, const std::string& text, float size,
                             Vec2 position, Vec2 box, Rgba color, Rgba glow);

  /// What InstallEditor was given (it must live until UninstallEditor), or the plain base.
  static EditorLook& Installed();
  static void Install(EditorLook* look);

  // The editor's screens build through these, in the installed look.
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
