#pragma once
#include "editor/levels/editor_online.h"

namespace umb {

/// The editor's online part: the hub's NEW LEVELS, TOP LEVELS and DOWNLOADED buttons with the once-a-run sync of
/// finished shared levels, and sharing from the level list (LevelShareFlow).
class EditorOnlinePart : public EditorOnline {
 public:
  bool BuildHubButtons(Transform* panel, EditorFunctionScene* hub) override;
  bool CanShare() override { return true; }
  bool ShareLevel(MyLevelsController* list, int index) override;
};

}  // namespace umb
