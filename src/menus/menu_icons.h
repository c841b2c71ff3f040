#pragma once
#include "platform/ui/image.h"

namespace umb {

/// White icons of the menus drawn in code (tinted by the image colour), at twice the canvas detail; the lock and
/// the star are shared with the dialogs (UiIcons).
struct MenuIcons {
  static const UiSprite& SoundOn();   ///< a speaker with waves
  static const UiSprite& SoundOff();  ///< a speaker with a cross
  static const UiSprite& Chart();     ///< statistics bars
  static const UiSprite& Info();      ///< an "i" in a ring
  static const UiSprite& Pencil();    ///< the level editor
  static const UiSprite& Power();     ///< quitting
  static const UiSprite& Trophy();    ///< leaderboards
  static const UiSprite& Medal();     ///< achievements
  static const UiSprite& Check();     ///< a completed level
  static const UiSprite& Cloud();     ///< a cloud with arrows up and down (cloud save)
  static const UiSprite& Undo();      ///< an arrow turning back
  static const UiSprite& Haze();      ///< a wide soft glow (behind titles)
};

}  // namespace umb
