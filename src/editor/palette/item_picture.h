#pragma once
#include <string>

#include "platform/ui/graphic.h"

namespace umb {

/// An interface picture of a palette item drawn by the level's own shape painter, so a palette button shows what
/// it places; it turns and mirrors with the item's chosen orientation.
class ItemPicture : public Graphic {
 public:
  std::string sprite;
  bool flipX = false, flipY = false;
  /// Degrees, counter-clockwise.
  int rotation = 0;
  /// The look's colour as the level draws it.
  static Rgba ColorOf(const std::string& sprite);
  void Draw(const UiDrawContext& ctx) override;
  ItemPicture() { raycastTarget = false; }
};

}  // namespace umb
