/*
 * Builds the common pieces of the editor's screens through one replaceable look. The static
 * functions forward to the virtual Make methods of the installed look, so a subclass can change
 * the screens without their code knowing. With nothing installed, the base class's own Make
 * methods build plain widgets with UiBuilder.
 */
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
EditorLook* g_installed = nullptr;
}  // namespace

EditorLook& EditorLook::Installed() {
  // Made on first use, and in force again after Install(nullptr).
  static EditorLook plain;
  return g_installed ? *g_installed : plain;
}

// Just the pointer is stored, and widgets already built keep the look they were made with.
void EditorLook::Install(EditorLook* look) { g_installed = look; }

GameObject* EditorLook::MakeCanvas(const std::string& name, int sortOrder) {
  GameObject* root = UiBuilder::CanvasRoot(name, sortOrder);
  auto* canvas = root->GetComponent<umb::Canvas>();
  canvas->referenceResolution = {1280, 720};
  // A match of 1 goes by height alone: the canvas stays 720 units high on any screen, and its
  // width varies with the aspect.
  canvas->matchWidthOrHeight = 1;
  return root;
}

void EditorLook::MakeBackdrop(GameObject* canvas, Rgba, Rgba) {
  GameObject* back = UiBuilder::Stretched("Backdrop", canvas->transform());
  // The first sibling is drawn first, so the fill stays behind whatever the canvas already holds.
  back->transform()->SetAsFirstSibling();
  UiBuilder::AddFill(back, {0.005f, 0.008f, 0.018f, 1});
}

// The plain look leaves the icon out: the button shows its caption alone.
Button* EditorLook::MakeGlassButton(Transform* parent, const std::string& name, const std::string& caption,
                                    Vec2 position, Vec2 size, Rgba accent, const UiSprite*, float fontSize) {
  return UiBuilder::TextButton(name, parent, position, size, caption, accent, fontSize);
}

Button* EditorLook::MakeBackButton(Transform* parent) {
  return UiBuilder::IconButton("BackButton", parent, {0, 1}, {64, -60}, 76, UiIcons::Back(), UiStyle::kText);
}

Text* EditorLook::MakeGlowText(Transform* parent, const std::string& name, const std::string& text, float size,
                               Vec2 position, Vec2 box, Rgba color, Rgba) {
  GameObject* o = UiBuilder::Centered(name, parent, position, box);
  return UiBuilder::AddText(o, text, size, color, TextAlignH::Center, TextAlignV::Middle, true);
}

GameObject* EditorLook::Canvas(const std::string& name, int sortOrder) {
  return Installed().MakeCanvas(name, sortOrder);
}

void EditorLook::Backdrop(GameObject* canvas, Rgba tint, Rgba second) {
  Installed().MakeBackdrop(canvas, tint, second);
}

Button* EditorLook::GlassButton(Transform* parent, const std::string& name, const std::string& caption,
                                Vec2 position, Vec2 size, Rgba accent, const UiSprite* icon, float fontSize) {
  return Installed().MakeGlassButton(parent, name, caption, position, size, accent, icon, fontSize);
}

Button* EditorLook::BackButton(Transform* parent) { return Installed().MakeBackButton(parent); }

Text* EditorLook::GlowText(Transform* parent, const std::string& name, const std::string& text, float size,
                           Vec2 position, Vec2 box, Rgba color, Rgba glow) {
  return Installed().MakeGlowText(parent, name, text, size, position, box, color, glow);
}

}  // namespace umb
