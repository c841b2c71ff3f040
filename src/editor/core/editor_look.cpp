#include "editor/core/editor_look.h"

#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_style.h"
#include "ui/dialogs/ui_builder.h"
#include "ui/dialogs/ui_icons.h"

namespace umb {

namespace {
struct Makers {
  EditorLook::CanvasFn canvas;
  EditorLook::BackdropFn backdrop;
  EditorLook::GlassButtonFn glassButton;
  EditorLook::BackButtonFn backButton;
  EditorLook::GlowTextFn glowText;
};
Makers& M() {
  static Makers m;
  return m;
}
}  // namespace

void EditorLook::Connect(CanvasFn canvas, BackdropFn backdrop, GlassButtonFn glassButton, BackButtonFn backButton,
                         GlowTextFn glowText) {
  M() = {std::move(canvas), std::move(backdrop), std::move(glassButton), std::move(backButton), std::move(glowText)};
}
void EditorLook::Disconnect() { M() = {}; }

GameObject* EditorLook::Canvas(const std::string& name, int sortOrder) {
  if (M().canvas) return M().canvas(name, sortOrder);
  GameObject* root = UiBuilder::CanvasRoot(name, sortOrder);
  auto* canvas = root->GetComponent<umb::Canvas>();
  canvas->referenceResolution = {1280, 720};
  canvas->matchWidthOrHeight = 1;
  return root;
}

void EditorLook::Backdrop(GameObject* canvas, Rgba tint, Rgba second) {
  if (M().backdrop) return M().backdrop(canvas, tint, second);
  GameObject* back = UiBuilder::Stretched("Backdrop", canvas->transform());
  back->transform()->SetAsFirstSibling();
  UiBuilder::AddFill(back, {0.005f, 0.008f, 0.018f, 1});
}

Button* EditorLook::GlassButton(Transform* parent, const std::string& name, const std::string& caption,
                                Vec2 position, Vec2 size, Rgba accent, const UiSprite* icon, float fontSize) {
  if (M().glassButton) return M().glassButton(parent, name, caption, position, size, accent, icon, fontSize);
  return UiBuilder::TextButton(name, parent, position, size, caption, accent, fontSize);
}

Button* EditorLook::BackButton(Transform* parent) {
  if (M().backButton) return M().backButton(parent);
  return UiBuilder::IconButton("BackButton", parent, {0, 1}, {64, -60}, 76, UiIcons::Back(), UiStyle::kText);
}

Text* EditorLook::GlowText(Transform* parent, const std::string& name, const std::string& text, float size,
                           Vec2 position, Vec2 box, Rgba color, Rgba glow) {
  if (M().glowText) return M().glowText(parent, name, text, size, position, box, color, glow);
  GameObject* o = UiBuilder::Centered(name, parent, position, box);
  return UiBuilder::AddText(o, text, size, color, TextAlignH::Center, TextAlignV::Middle, true);
}

}  // namespace umb
