#pragma once
#include <functional>
#include <string>

namespace umb {

/// The answer of the buy-item dialog.
enum class BuyItemResult { Cancel = 0, Done = 1, Error = 2, NotEnoughOrb = 3 };

/// What the in-level interface needs from the economy (buy-item dialog, orb shop, prices). The economy connects
/// these; until then the buttons that need them show disabled and a touch only writes "<name>: not connected"
/// to the debug log.
class PlayPurchases {
 public:
  using BuyItemFn = std::function<void(const std::string& message, int price, const std::string& item,
                                       const std::string& scene, std::function<void(BuyItemResult)> onResult)>;
  using ShopFn = std::function<void(const std::string& scene)>;
  using PriceFn = std::function<int()>;

  static void ConnectBuyItemDialog(BuyItemFn fn);
  static void ConnectOrbShop(ShopFn fn);
  static void ConnectSkipPrice(PriceFn fn);
  static void ConnectCheckpointPrice(PriceFn fn);
  static void DisconnectAll();

  /// The buy-item dialog, the shop and both prices are connected.
  static bool CanBuy();
  static bool ShowBuyItem(const std::string& message, int price, const std::string& item, const std::string& scene,
                          std::function<void(BuyItemResult)> onResult);
  static bool OpenOrbShop(const std::string& scene);
  /// -1 when not connected.
  static int SkipPrice();
  static int CheckpointPrice();
};

}  // namespace umb
