/*
 * Shows what the free-orb video gives and whether it can be watched now. SetItem fills in the
 * amount and turns the refresh on or off; Update then follows the wait time in AdManager.
 */
#include "shop/free_orb_button.h"

#include "core/time_helper.h"
#include "economy/ad_manager.h"
#include "platform/engine/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_style.h"

namespace umb {

// The item is copied, so the pointer need not stay valid after the call. An amount of 0 hides the
// number and the glow, yet the price still refreshes.
void FreeOrbButton::SetItem(const SkipItem* item) {
  if (item)
    _item = *item;
  else
    _item.reset();
  bool shown = _item && _item->amount > 0;
  if (amountText) {
    amountText->SetText(_item ? std::to_string(_item->amount) : std::string());
    amountText->gameObject()->SetActive(shown);
  }
  if (IsAlive(background)) background->SetActive(shown);
  if (priceText) priceText->SetText("--");
  _refreshEachFrame = _item.has_value();
}

void FreeOrbButton::Update() {
  if (!_refreshEachFrame || !priceText) return;
  float remaining = AdManager::getInstance().getRemainTime();
  bool waiting = remaining > 0;
  priceText->SetText(waiting ? TimeHelper::formatTime(remaining) : "FREE");
  if (priceBackground) {
    priceBackground->color = waiting ? UiStyle::kTrackOff : UiStyle::kAccentGood;
    priceText->color = waiting ? UiStyle::kTextDim : Rgba{0.06f, 0.08f, 0.12f, 1};
  }
}

}  // namespace umb
