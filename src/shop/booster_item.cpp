/*
 * Puts a small round badge on an item button and changes its mark or visibility. AddTo builds the
 * parts and stores them in the component; the setters then skip any part that is no longer alive.
 */
#include "shop/booster_item.h"

#include "platform/engine/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_style.h"
#include "ui/dialogs/ui_builder.h"

namespace umb {

void BoosterItem::setDotEnabled(bool enabled) {
  if (IsAlive(dotObject)) dotObject->SetActive(enabled);
}

void BoosterItem::setNewEnabled(bool) { setInfoText("?"); }

void BoosterItem::setNoticeEnabled(bool) { setInfoText("!"); }

void BoosterItem::setInfoText(const std::string& text) {
  if (IsAlive(infoText)) infoText->SetText(text);
}

BoosterItem* BoosterItem::AddTo(GameObject* button) {
  if (!NotDestroyed(button)) return nullptr;
  auto* badge = button->AddComponent<BoosterItem>();
  // The centre lies 6 units inside the corner, so the 26-unit dot sticks out 7 units past the top
  // and right edges.
  GameObject* dot = UiBuilder::Rect("Dot", button->transform(), {1, 1}, {1, 1}, {0.5f, 0.5f}, {-6, -6}, {26, 26});
  UiBuilder::AddImage(dot, UiStyle::Circle(), UiStyle::kAccentBad);
  // The mark is a child of the dot, so hiding the dot hides the mark too.
  GameObject* mark = UiBuilder::Stretched("Info", dot->transform());
  badge->infoText = UiBuilder::AddText(mark, "", 18, UiStyle::kText, TextAlignH::Center, TextAlignV::Middle, true);
  badge->dotObject = dot;
  return badge;
}

}  // namespace umb
