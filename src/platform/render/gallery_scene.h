#pragma once
#include <functional>

#include "platform/engine/gui.h"

namespace umb {

/// The scene "gallery": every world picture, text style, line, particle effect and the light over darkness on
/// one screen, so the look can be judged at a glance. The right part of the screen is kept free for the
/// interface toolkit's widgets.
class GalleryScene {
 public:
  static constexpr const char* kName = "gallery";
  /// Registers the scene under kName.
  static void Register();
  /// Builds the scene's objects now (what the registered builder does).
  static void Build();
  /// Called while the gallery is built with the screen area kept for widgets, as fractions of the screen
  /// (x, y, w, h from the top left). One builder; a later call replaces it.
  static void SetUiBuilder(std::function<void(ScreenRect areaFraction)> builder);
  /// The area kept for widgets, as fractions of the screen.
  static ScreenRect UiArea() { return {0.56f, 0.0f, 0.44f, 1.0f}; }
};

/// Shorthand for GalleryScene::Register.
inline void RegisterGalleryScene() { GalleryScene::Register(); }

}  // namespace umb
