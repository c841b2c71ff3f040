/*
 * Stands in for the economy when none is connected: purchases and prices are logged and refused,
 * with false or with -1 for a price, while CanBuy just says no.
 */
#include "play/ui/play_purchases.h"

#include "platform/log/debug.h"

namespace umb {

namespace {
bool Missing(const char* name) {
  Debug::LogDebug(std::string(name) + ": not connected");
  return false;
}
}  // namespace

bool PlayPurchases::CanBuy() { return false; }

bool PlayPurchases::ShowBuyItem(const std::string&, int, const std::string&, const std::string&,
                                std::function<void(BuyItemResult)>) {
  return Missing("Buy-item dialog");
}

bool PlayPurchases::OpenOrbShop(const std::string&) { return Missing("Orb shop"); }

// The comma runs the log call, drops its false and returns -1.
int PlayPurchases::SkipPrice() { return Missing("Skip price"), -1; }

int PlayPurchases::CheckpointPrice() { return Missing("Checkpoint price"), -1; }

PlayPurchases& PlayPurchases::None() {
  static PlayPurchases none;
  return none;
}

}  // namespace umb
