#pragma once
#include "platform/ui/image.h"

namespace umb {

/// White icons of the service screens drawn in code (tinted by the image colour), at twice the canvas detail.
struct ServiceIcons {
  static const UiSprite& Star();  ///< a five-pointed star (ratings, unlocked achievements)
  static const UiSprite& Lock();  ///< a padlock (locked achievements)
};

}  // namespace umb
