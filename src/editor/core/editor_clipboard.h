#pragma once
#include <optional>
#include <string>

#include "editor/core/editor_region.h"

namespace umb {

/// The editor's clipboard of regions. It lives for the run of the game, so a region copied in one level pastes
/// into another; it is also put into the system clipboard as text, so another run of the game can paste it.
class EditorClipboard {
 public:
  static EditorClipboard& Instance();

  void Set(EditorRegion region);
  /// The region to paste: the system clipboard's when it holds a region the game wrote (this run or another),
  /// otherwise the one copied in this run, if any.
  std::optional<EditorRegion> Get();
  bool HasRegion() const { return _region.has_value(); }
  void Clear();

 private:
  std::optional<EditorRegion> _region;
  /// The system clipboard's text when `_region` was last set or read from it.
  std::string _text;
};

}  // namespace umb
