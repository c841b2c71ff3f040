/*
 * Builds the panel that both feedback dialogs use and returns pointers to the parts they must wire
 * up. Build only creates and lays out objects; the caller adds its own dialog component to root
 * and attaches the listeners. A small helper component on the text box keeps the end of a long
 * line visible.
 */
#include "services/feedback/feedback_form.h"

#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/text_field.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/ui_style.h"
#include "ui/dialogs/ui_builder.h"
#include "ui/dialogs/ui_icons.h"

namespace umb {

namespace {
// A one-line box: once the text is wider than the box, it aligns right so the end being typed stays in view.
class KeepEndVisible : public Component {
 public:
  // Set right after AddComponent; while it is null, LateUpdate does nothing.
  TextField* field = nullptr;
  void LateUpdate() override {
    Text* t = field ? field->textComponent : nullptr;
    auto* rt = t ? t->GetComponent<RectTransform>() : nullptr;
    if (!rt) return;
    // The whole text is measured on each call, so deleting characters brings left alignment back
    // once the line fits again. A text exactly as wide as the box stays left.
    float width = t->PrefixWidth(t->text, t->text.size());
    t->alignH = width > rt->rect().w ? TextAlignH::Right : TextAlignH::Left;
  }
};
}  // namespace

FeedbackForm FeedbackForm::Build(const std::string& name, Transform* parent, const std::string& title,
                                 const std::string& note, const std::string& placeholder) {
  FeedbackForm f;
  f.root = UiBuilder::Centered(name, parent, {0, 0}, {760, 430});
  UiBuilder::DressPanel(f.root, {0.20f, 0.82f, 1.0f, 0.55f});
  // Zero width and height keep the panel invisible until its scale is raised.
  f.root->transform()->setLocalScale({0, 0, 1});
  Transform* t = f.root->transform();

  GameObject* ttl = UiBuilder::Rect("Title", t, {0, 1}, {1, 1}, {0.5f, 1}, {0, -24}, {-140, 46});
  UiBuilder::AddText(ttl, title, 32, UiStyle::kText, TextAlignH::Center, TextAlignV::Middle, true);
  GameObject* nt = UiBuilder::Centered("Note", t, {0, 104}, {660, 60});
  Text* noteText = UiBuilder::AddText(nt, note, 22, UiStyle::kTextDim, TextAlignH::Center, TextAlignV::Middle);
  noteText->lineSpacing = 1.1f;

  f.field = UiFactory::CreateTextField(t, placeholder, {660, 64}, "InputFeedback");
  UiBuilder::RT(f.field->gameObject())->anchoredPosition = {0, 10};
  // Caps the message at 300 characters, so the record built from it stays small.
  f.field->characterLimit = 300;
  if (f.field->textComponent) f.field->textComponent->fontSize = 24;
  if (f.field->placeholder) f.field->placeholder->fontSize = 24;
  // Clips the part of a long line that sticks out on the left once KeepEndVisible aligns it right.
  f.field->gameObject()->AddComponent<RectMask>();
  f.field->gameObject()->AddComponent<KeepEndVisible>()->field = f.field;

  f.submit = UiBuilder::TextButton("ButtonSubmit", t, {0, -130}, {260, 72}, "SEND", UiStyle::kAccent, 28);
  f.close = UiBuilder::IconButton("ButtonClose", t, {1, 1}, {-14, -14}, 52, UiIcons::Close(), UiStyle::kText);
  return f;
}

}  // namespace umb
