/*
 * Lets the editor's screens use the menus' widgets by passing each EditorLook request unchanged to
 * the MenuLook builder that does the work.
 */
#include "menus/menu_editor_look.h"

#include "menus/menu_look.h"

namespace umb {

GameObject* MenuEditorLook::MakeCanvas(const std::string& name, int sortOrder) {
  return MenuLook::Canvas(name, sortOrder);
}

void MenuEditorLook::MakeBackdrop(GameObject* canvas, Rgba tint, Rgba second) {
  // The interface returns nothing, so the GlowField that MenuLook hands back is dropped here and
  // callers cannot recolour the motes through it.
  MenuLook::Backdrop(canvas, tint, second);
}

Button* MenuEditorLook::MakeGlassButton(Transform* parent, const std::string& name, const std::string& caption,
                                        Vec2 position, Vec2 size, Rgba accent, const UiSprite* icon, float fontSize) {
  return MenuLook::GlassButton(parent, name, caption, position, size, accent, icon, fontSize);
}

Button* MenuEditorLook::MakeBackButton(Transform* parent) { return MenuLook::BackButton(parent); }

Text* MenuEditorLook::MakeGlowText(Transform* parent, const std::string& name, const std::string& text, float size,
                                   Vec2 position, Vec2 box, Rgba color, Rgba glow) {
  // Returns the bright core alone; after changing its text, MenuLook::SyncGlow must be called or
  // the halo keeps the old words.
  return MenuLook::GlowText(parent, name, text, size, position, box, color, glow);
}

}  // namespace umb
