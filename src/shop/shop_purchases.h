#pragma once
#include "play/ui/play_purchases.h"

namespace umb {

/// The in-level interface's and the menus' purchases met by the shop: the buy-item dialog, the orb shop and
/// the prices of the remote configuration (-1 until it has been applied, so nothing is sold before).
class ShopPurchases : public PlayPurchases {
 public:
  bool CanBuy() override { return true; }
  bool ShowBuyItem(const std::string& message, int price, const std::string& item, const std::string& scene,
                   std::function<void(BuyItemResult)> onResult) override;
  bool OpenOrbShop(const std::string& scene) override;
  int SkipPrice() override;
  int CheckpointPrice() override;
};

/// Registers the shop's dialogs ("Dialogs/BuyItemDialog", "Dialogs/ShopDialog") and reads the rewarded-video
/// settings from the environment. Call once at start-up (again after the registries were cleared).
void InstallShop();

}  // namespace umb
