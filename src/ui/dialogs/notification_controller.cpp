/*
 * Slides a message panel in from above the screen, holds it, slides it out and destroys the toast.
 * ShowNotification only creates and fills it; DoShow starts a slide and a fade, the end of that
 * slide calls DoHide, and the end of the second slide destroys the root. Both phases store their
 * tweens in _slide and _fade, which OnDestroy kills.
 */
#include "ui/dialogs/notification_controller.h"

#include "core/resources_utils.h"
#include "platform/engine/game_object.h"
#include "platform/tween/tweens.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_style.h"
#include "ui/dialogs/ui_builder.h"

namespace umb {

NotificationController* NotificationController::ShowNotification(const std::string& text) {
  auto* toast = ResourcesUtils::Load<NotificationController>(kTemplatePath);
  if (!toast) return nullptr;
  // The toast has a canvas root of its own, so it does not share the dialog manager's survival of
  // scene changes.
  DontDestroyOnLoad(toast->gameObject());
  if (IsAlive(toast->messageText))
    if (Text* t = toast->messageText->GetComponent<Text>()) t->SetText(text);
  return toast;
}

void NotificationController::DoShow() {
  if (!IsAlive(dialog)) return;
  auto* rt = dialog->GetComponent<RectTransform>();
  auto* group = dialog->GetComponent<CanvasGroup>();
  if (!rt || !group) return;
  // The panel is 88 high and hangs by its centre from the top edge: at 50 its lower edge is 6
  // units above the screen, at -50 its upper edge is 6 units below the top. OutBack overshoots
  // before it settles.
  _slide = Tweens::FromTo<Vec2>([rt](const Vec2& p) { rt->anchoredPosition = p; }, Vec2{0, 50}, Vec2{0, -50}, 0.5f)
               ->SetEase(Ease::OutBack)
               ->SetUnscaled()
               ->SetTarget(gameObject())
               ->OnComplete([this] { DoHide(); });
  _fade = Tweens::FromTo<float>([group](const float& a) { group->alpha = a; }, 0.0f, 1.0f, 0.5f)
              ->SetEase(Ease::Linear)
              ->SetUnscaled()
              ->SetTarget(gameObject());
}

// Reached from the end of DoShow's slide, and relies on the checks made there for the panel and
// both components.
void NotificationController::DoHide() {
  auto* rt = dialog->GetComponent<RectTransform>();
  auto* group = dialog->GetComponent<CanvasGroup>();
  GameObject* root = gameObject();
  // The game's time scale is left alone: the toast may end while the player has paused.
  _slide = Tweens::FromTo<Vec2>([rt](const Vec2& p) { rt->anchoredPosition = p; }, Vec2{0, -50}, Vec2{0, 50}, 0.5f)
               ->SetEase(Ease::InBack)
               ->SetDelay(2.0f)
               ->SetUnscaled()
               ->SetTarget(root)
               ->OnComplete([root] { Destroy(root->transform()->root()->gameObject()); });
  // Starts from the current alpha, 0.2 seconds after the slide. The slide ends at 2.5 seconds and
  // destroys the root, so the fade gets through 0.3 of its 0.5 seconds, to an alpha of about 0.4.
  _fade = Tweens::To<float>([group] { return group->alpha; }, [group](const float& a) { group->alpha = a; }, 0.0f, 0.5f)
              ->SetEase(Ease::Linear)
              ->SetDelay(2.2f)
              ->SetUnscaled()
              ->SetTarget(root);
}

// The slides write through raw pointers into this toast's objects: they must not outlive it.
void NotificationController::OnDestroy() {
  if (_slide) _slide->Kill();
  if (_fade) _fade->Kill();
}

GameObject* NotificationController::BuildTemplate(Transform* parent) {
  GameObject* root = UiBuilder::CanvasRoot("NotificationDialog", kSortOrder, parent);
  auto* toast = root->AddComponent<NotificationController>();
  GameObject* panel = UiBuilder::Rect("Dialog", root->transform(), {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, 50}, {600, 88});
  Image* fill = UiBuilder::DressPanel(panel, {1.0f, 0.85f, 0.35f, 0.6f});
  fill->raycastTarget = false;  // a toast never blocks play
  fill->color.a = 1;            // it slides over the level's top bar: nothing may show through its text
  // Invisible until DoShow fades it in; the group's alpha covers fill, glow, rim and text
  // together.
  panel->AddComponent<CanvasGroup>()->alpha = 0;
  GameObject* msg = UiBuilder::Rect("Message", panel->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -12});
  UiBuilder::AddText(msg, "", 28, {1.0f, 0.93f, 0.62f, 1}, TextAlignH::Center, TextAlignV::Middle, true);
  toast->dialog = panel;
  toast->messageText = msg;
  return root;
}

}  // namespace umb
