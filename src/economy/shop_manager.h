#pragma once
#include <optional>
#include <string>
#include <vector>

namespace umb {

/// One entry of the item catalogue.
struct SkipItem {
  std::string productId;
  bool isWatchAdsItem = false;
  int amount = 0;
  bool isConsumable = false;
};

/// The orb economy: the catalogue, prices from the remote configuration, and grants.
class ShopManager {
 public:
  struct ShopConfig {
    std::vector<int> shop_info;
    int skip_price = 0;
    int checkpoint_price = 0;
    static ShopConfig Parse(const std::string& json);
    static std::string DefaultJson();
  };

  static ShopManager& getInstance();
  static void ResetForTests();

  void initialize(const std::string& configStr);
  SkipItem* getItem(const std::string& productId);
  std::vector<SkipItem>& getItemList() { return skipItems; }
  /// Grants the item's amount of orbs; an unknown item grants nothing.
  void onPurchaseDone(const std::string& productId);
  /// Prices need the configuration (absent until the first fetch ended): none before that.
  std::optional<int> getSkipItemPrice() const;
  std::optional<int> getCheckpointItemPrice() const;
  bool hasConfig() const { return config.has_value(); }

 private:
  ShopManager();
  std::vector<SkipItem> skipItems;
  std::optional<ShopConfig> config;
};

}  // namespace umb
