#pragma once
#include "platform/ui/image.h"

namespace umb {

/// White icons drawn in code (tinted by the image colour), 96 texture pixels square at twice the canvas detail.
struct UiIcons {
  static const UiSprite& Spinner();   ///< a three-quarter ring with a fading tail
  static const UiSprite& Close();     ///< a cross
  static const UiSprite& Pause();     ///< two bars
  static const UiSprite& Play();      ///< a right-pointing triangle
  static const UiSprite& Arrow();     ///< an arrow pointing down (gravity at 0 degrees)
  static const UiSprite& Skip();      ///< a double chevron with a bar
  static const UiSprite& Flag();      ///< a checkpoint flag
  static const UiSprite& Plus();
  static const UiSprite& Minus();
  static const UiSprite& Orb();       ///< a glowing ball (the currency)
  static const UiSprite& Home();
  static const UiSprite& Restart();   ///< a circular arrow
  static const UiSprite& Grid();      ///< four squares (level list)
  static const UiSprite& Back();      ///< a left-pointing arrow
  static const UiSprite& Skull();     ///< difficulty mark
  static const UiSprite& Ring();      ///< a thin circle (timer track)
  static const UiSprite& Spark();     ///< a soft round glow (fireworks)
  static const UiSprite& Lock();      ///< a padlock (locked levels, areas, achievements)
  static const UiSprite& Star();      ///< a five-pointed star (ratings, unlocked achievements)
};

}  // namespace umb
