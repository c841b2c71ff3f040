#pragma once
#include <string>
#include <vector>

#include "platform/render/sprite.h"
#include "platform/render/texture.h"

namespace umb {

/// The game's pictures, drawn in code the first time each is asked for (no image files).
/// World pictures use 100 pixels per unit, so a 64-pixel tile is one 0.64-unit cell. Names:
///   glow, light (a lamp's pool), disc, wall_solid, wall_edged, wall_brick, wall_glass, spikes, key, door, portal, goal, checkpoint,
///   arrow, jumper, gravity_button, star, orb,
///   ui_rounded (9-slice), ui_rounded_outline (9-slice), ui_circle, ui_ring,
///   icon_play, icon_pause, icon_home, icon_back, icon_restart, icon_lock, icon_settings.
/// Glows, discs, UI shapes and icons are white so that a colour tints them; the world pieces have their own colours.
class ProceduralTextures {
 public:
  /// Throws std::out_of_range for a name that is not in the list.
  static TextureHandle Get(const std::string& name);
  /// The picture as a sprite (pivot at the centre, 9-slice border for the rounded UI shapes).
  static Sprite GetSprite(const std::string& name);
  static bool Exists(const std::string& name);
  static std::vector<std::string> Names();
  /// Draws every picture now (start-up), so the first frame that uses one does not stall.
  static void Preload();
  static TextureHandle Glow() { return Get("glow"); }
};

}  // namespace umb
