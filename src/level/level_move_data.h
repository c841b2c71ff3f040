#pragma once
#include <vector>

#include "level/level_document.h"

namespace umb {

/// The movement settings a placed object carries between the document and its mover.
struct LevelMoveData {
  MoveCycleOption CycleOption = MoveCycleOption::BackAndForth;
  MoveAcceleration AccelerationType = MoveAcceleration::ConstantSpeed;
  int StartIndex = 0;
  float startDelay = 0;
  std::vector<MovePathEntry> PathElements;
  MoveTrigger moveTrigger = MoveTrigger::Auto;
  /// The trigger area exists once the object has been made movable; it starts one cell left of the object.
  bool HasTriggerArea = false;
  bool TriggerActive = false;
  Vec2 TriggerPosition;
  Vec2 TriggerScale{1, 1};
};

}  // namespace umb
