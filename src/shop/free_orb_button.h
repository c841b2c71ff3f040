#pragma once
#include <optional>

#include "economy/shop_manager.h"
#include "platform/engine/component.h"

namespace umb {

class Image;
class Text;

/// The shop's free-orb button display: how many orbs a video gives, and "FREE" or the time until the next
/// video may be shown.
class FreeOrbButton : public Component {
 public:
  Text* priceText = nullptr;
  Text* amountText = nullptr;
  Ref<GameObject> background;
  /// The plate behind the price text (optional): bright while a video is free, dim while it waits.
  Image* priceBackground = nullptr;

  /// The item shown (null: none).
  void SetItem(const SkipItem* item);
  const std::optional<SkipItem>& item() const { return _item; }

  void Update() override;

 private:
  std::optional<SkipItem> _item;
  bool _refreshEachFrame = false;
};

}  // namespace umb
