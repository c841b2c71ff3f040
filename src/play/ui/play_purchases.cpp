#include "play/ui/play_purchases.h"

#include "platform/log/debug.h"

namespace umb {

namespace {
struct Links {
  PlayPurchases::BuyItemFn buy;
  PlayPurchases::ShopFn shop;
  PlayPurchases::PriceFn skipPrice;
  PlayPurchases::PriceFn checkpointPrice;
};
Links& L() {
  static Links links;
  return links;
}
bool Missing(const char* name) {
  Debug::LogDebug(std::string(name) + ": not connected");
  return false;
}
}  // namespace

void PlayPurchases::ConnectBuyItemDialog(BuyItemFn fn) { L().buy = std::move(fn); }
void PlayPurchases::ConnectOrbShop(ShopFn fn) { L().shop = std::move(fn); }
void PlayPurchases::ConnectSkipPrice(PriceFn fn) { L().skipPrice = std::move(fn); }
void PlayPurchases::ConnectCheckpointPrice(PriceFn fn) { L().checkpointPrice = std::move(fn); }
void PlayPurchases::DisconnectAll() { L() = {}; }

bool PlayPurchases::CanBuy() { return L().buy && L().shop && L().skipPrice && L().checkpointPrice; }

bool PlayPurchases::ShowBuyItem(const std::string& message, int price, const std::string& item,
                                const std::string& scene, std::function<void(BuyItemResult)> onResult) {
  if (!L().buy) return Missing("Buy-item dialog");
  L().buy(message, price, item, scene, std::move(onResult));
  return true;
}

bool PlayPurchases::OpenOrbShop(const std::string& scene) {
  if (!L().shop) return Missing("Orb shop");
  L().shop(scene);
  return true;
}

int PlayPurchases::SkipPrice() {
  if (!L().skipPrice) return Missing("Skip price"), -1;
  return L().skipPrice();
}

int PlayPurchases::CheckpointPrice() {
  if (!L().checkpointPrice) return Missing("Checkpoint price"), -1;
  return L().checkpointPrice();
}

}  // namespace umb
