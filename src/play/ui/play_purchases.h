#pragma once
#include <functional>
#include <string>

namespace umb {

/// The answer of the buy-item dialog.
enum class BuyItemResult { Cancel = 0, Done = 1, Error = 2, NotEnoughOrb = 3 };

/// What the in-level interface (and the menus) need from the economy: the buy-item dialog, the orb shop and the
/// prices. The app hands the shop's implementation to InstallLevelInterface and RegisterMenuScenes. This base
/// has nothing connected: the buttons that need it show disabled and a touch only writes "<name>: not
/// connected" to the debug log.
class PlayPurchases {
 public:
  virtual ~PlayPurchases() = default;
  /// The buy-item dialog, the shop and both prices are there.
  virtual bool CanBuy();
  /// False (and no answer) when the dialog is not there.
  virtual bool ShowBuyItem(const std::string& message, int price, const std::string& item, const std::string& scene,
                           std::function<void(BuyItemResult)> onResult);
  virtual bool OpenOrbShop(const std::string& scene);
  /// -1 while there is no price (not connected, or before the remote configuration is applied).
  virtual int SkipPrice();
  virtual int CheckpointPrice();

  /// The one with nothing connected (what the interface uses when it was given none).
  static PlayPurchases& None();
};

}  // namespace umb
