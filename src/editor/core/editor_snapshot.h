#pragma once
#include <string>

#include "level/level_document.h"

namespace umb {

/// The edited level as plain data, taken in a few milliseconds even at 16,000 objects: the objects' entries, the
/// wall cells within their trimmed bounds, background, decorations and light. It writes the very stored text the
/// editor would write for that level, so it can stand for it in the history and in the recovery copy, and it can
/// be written on another thread.
struct EditorSnapshot {
  /// `tilemaps[0]` has its bounds and cells; its cell text is made when the snapshot is written.
  MapDocument doc;

  bool operator==(const EditorSnapshot&) const = default;
  OrderedJson ToJson() const;
  std::string Encode() const;
};

}  // namespace umb
