/*
 * Holds the item catalogue and the configured prices, and turns a finished purchase into orbs. The
 * constructor adds the watched-video item, initialize sets its grant from the configuration, and
 * onPurchaseDone adds that grant to the stored orb count.
 */
#include "economy/shop_manager.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "core/game_config.h"
#include "persistence/user_default.h"
#include "platform/log/debug.h"

namespace umb {

namespace {
std::unique_ptr<ShopManager>& Slot() {
  static std::unique_ptr<ShopManager> instance;
  return instance;
}

// Clamps before the cast, as an out-of-range conversion would be undefined; a value that is not a
// number gives 0.
int ClampedInt(const nlohmann::json& v) {
  if (!v.is_number()) return 0;
  double d = v.get<double>();
  if (d > 2147483647.0) return 2147483647;
  if (d < -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(d);
}
}  // namespace

// Created on first use. ResetForTests destroys the object, so references and item pointers taken
// earlier must not be used afterwards.
ShopManager& ShopManager::getInstance() {
  auto& slot = Slot();
  if (!slot) slot.reset(new ShopManager());
  return *slot;
}

void ShopManager::ResetForTests() { Slot().reset(); }

// The item exists from the start with a grant of 1, so a purchase works before any configuration
// arrives.
ShopManager::ShopManager() { skipItems.push_back({std::string(GameConfig::kWatchAdsItem), true, 1, false}); }

ShopManager::ShopConfig ShopManager::ShopConfig::Parse(const std::string& text) {
  ShopConfig c;
  auto j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) return c;
  // An entry that is not a number is kept as 0, so later entries keep their positions.
  if (auto it = j.find("shop_info"); it != j.end() && it->is_array())
    for (auto& v : *it) c.shop_info.push_back(ClampedInt(v));
  if (auto it = j.find("skip_price"); it != j.end()) c.skip_price = ClampedInt(*it);
  if (auto it = j.find("checkpoint_price"); it != j.end()) c.checkpoint_price = ClampedInt(*it);
  return c;
}

std::string ShopManager::ShopConfig::DefaultJson() { return R"({"shop_info":[1],"skip_price":1,"checkpoint_price":1})"; }

void ShopManager::initialize(const std::string& configStr) {
  config = ShopConfig::Parse(configStr);
  // A configuration without a grant keeps the current one rather than granting nothing for a watched video.
  if (!config->shop_info.empty()) {
    // Only the first number is used: [3, 5] sets the grant to 3.
    if (SkipItem* item = getItem(std::string(GameConfig::kWatchAdsItem))) item->amount = config->shop_info[0];
  } else {
    Debug::Log("ShopManager: shop_config has no shop_info; the video grant stays as it was");
  }
}

// The pointer leads into the vector and stays valid only until items are added or removed.
SkipItem* ShopManager::getItem(const std::string& productId) {
  for (auto& item : skipItems)
    if (item.productId == productId) return &item;
  return nullptr;
}

void ShopManager::onPurchaseDone(const std::string& productId) {
  SkipItem* item = getItem(productId);
  if (!item) return;
  UserDefault::setOrbCount(UserDefault::getOrbCount() + item->amount);
}

// No value means initialize has not run yet; a configuration without the key gives 0.
std::optional<int> ShopManager::getSkipItemPrice() const {
  if (!config) return std::nullopt;
  return config->skip_price;
}

std::optional<int> ShopManager::getCheckpointItemPrice() const {
  if (!config) return std::nullopt;
  return config->checkpoint_price;
}

}  // namespace umb
