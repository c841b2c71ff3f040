#pragma once
#include "level/level_document.h"
#include "platform/engine/math_types.h"

namespace umb {

/// The editor's grid: one cell, in world units; every snap, default object size and grid step uses it.
struct LevelEditorConfig {
  static constexpr Vec2 CellSize{kCellSize, kCellSize};
};

}  // namespace umb
