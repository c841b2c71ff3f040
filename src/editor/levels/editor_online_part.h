#pragma once

namespace umb {

class EditorFunctionScene;
class Transform;

/// What the hub and the level list get from the online side: the hub's NEW LEVELS, TOP LEVELS and DOWNLOADED
/// buttons with the once-a-run sync of finished shared levels, and sharing from the level list.
class EditorOnlinePart {
 public:
  /// Connects both to the editor's screens (at start-up, before they are built).
  static void Install();
  /// The hub's online buttons on `panel`, under MY LEVELS; starts the sync.
  static void BuildHubButtons(Transform* panel, EditorFunctionScene* hub);
};

}  // namespace umb
