#pragma once
#include "editor/core/editor_look.h"

namespace umb {

/// The editor's screens in the menus' look (MenuLook): the same canvas, backdrop, glass buttons and titles.
class MenuEditorLook : public EditorLook {
 public:
  GameObject* MakeCanvas(const std::string& name, int sortOrder) override;
  void MakeBackdrop(GameObject* canvas, Rgba tint, Rgba second) override;
  Button* MakeGlassButton(Transform* parent, const std::string& name, const std::string& caption, Vec2 position,
                          Vec2 size, Rgba accent, const UiSprite* icon, float fontSize) override;
  Button* MakeBackButton(Transform* parent) override;
  Text* MakeGlowText(Transform* parent, const std::string& name, const std::string& text, float size, Vec2 position,
                     Vec2 box, Rgba color, Rgba glow) override;
};

}  // namespace umb
