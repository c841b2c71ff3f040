#pragma once
#include <string>

#include "level/level_document.h"

namespace umb {

/// A level document of any size built from the game's own catalogue items (spikes, enemies, spike traps,
/// moving platforms, jumpers, gravity buttons and changers, keys with their doors, teleports, checkpoints),
/// laid out over floors of wall tiles at a fixed density, so that its area grows with the object count and a
/// fixed view sees about the same part of it at any size. The start sits in a clear room at the lower left.
/// The same count always gives the same document.
class LargeLevel {
 public:
  struct Options {
    int objects = 16000;
    /// Every n-th object follows a two-point path as well (0: none but the spike traps and moving platforms,
    /// which always do: one object in ten).
    int movingEvery = 0;
  };
  static MapDocument Build(const Options& options);
  static MapDocument Build(int objects) { return Build(Options{objects}); }
  /// The stored text (signed, compressed) of Build.
  static std::string Stored(const Options& options);
  static std::string Stored(int objects) { return Stored(Options{objects}); }
  /// Where the start marker's cell is (the view of a fixed camera).
  static Vec2i StartCell() { return {3, 2}; }
};

}  // namespace umb
