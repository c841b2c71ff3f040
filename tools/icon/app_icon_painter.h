#pragma once
#include "platform/render/texture.h"

namespace umb {

/// The game's application icon, drawn in the look of a level: the glowing player on a lit floor under a ceiling of
/// edged wall tiles, on the dark of the levels. Each size is drawn on its own (not scaled down), and small sizes drop
/// the details that would turn to noise.
class AppIconPainter {
 public:
  /// Throws std::invalid_argument for a size below 16 or above 1024 pixels.
  static TextureHandle Paint(int size);
};

}  // namespace umb
