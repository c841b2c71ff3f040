/*
 * Answers purchase requests by opening the shop's dialogs and by reading prices from ShopManager.
 * Both dialog calls return true even when the dialog can't be built: the buy-item path then
 * reports Error through its callback, while the orb shop only logs. InstallShop has to run first,
 * because it registers the templates the dialogs are built from.
 */
#include "shop/shop_purchases.h"

#include <optional>

#include "economy/shop_manager.h"
#include "platform/ads/rewarded_video_network.h"
#include "platform/log/debug.h"
#include "shop/buy_item_dialog_controller.h"
#include "shop/shop_dialog.h"
#include "shop/shop_templates.h"

namespace umb {

namespace {
// No price exists before the remote configuration has been applied; -1 tells the caller not to sell.
int PriceOrNone(std::optional<int> price, const char* what) {
  // This tests whether a price is present, not its value, so a configured price of 0 comes back as
  // 0 and not as -1.
  if (price) return *price;
  Debug::Log(std::string(what) + ": no price before the remote configuration is applied");
  return -1;
}
}  // namespace

bool ShopPurchases::ShowBuyItem(const std::string& message, int price, const std::string& item,
                                const std::string& scene, std::function<void(BuyItemResult)> onResult) {
  BuyItemDialogController* d = BuyItemDialogController::ShowDialog();
  if (!d) {
    Debug::Log("Buy-item dialog: no template");
    if (onResult) onResult(BuyItemResult::Error);
    return true;
  }
  d->SetMessage(message);
  d->SetPrice(price);
  d->SetItem(item)->SetScene(scene);
  d->SetDialogResultCallback([onResult](BuyItemDialogController::DialogResult r) {
    // The result is converted by number, so both enums must keep the same values for the same
    // outcomes.
    if (onResult) onResult(static_cast<BuyItemResult>(static_cast<int>(r)));
  });
  return true;
}

bool ShopPurchases::OpenOrbShop(const std::string& scene) {
  if (ShopDialog* shop = ShopDialog::ShowDialog())
    shop->SetScene(scene);
  else
    Debug::Log("Orb shop: no template");
  return true;
}

int ShopPurchases::SkipPrice() { return PriceOrNone(ShopManager::getInstance().getSkipItemPrice(), "Skip"); }

int ShopPurchases::CheckpointPrice() {
  return PriceOrNone(ShopManager::getInstance().getCheckpointItemPrice(), "Checkpoint");
}

void InstallShop() {
  RegisterShopTemplates();
  RewardedVideoNetwork::Instance().LoadSettingsFromEnvironment();
}

}  // namespace umb
