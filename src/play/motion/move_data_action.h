#pragma once
#include <vector>

#include "platform/engine/ref.h"
#include "play/motion/data_action.h"
#include "play/motion/move_element.h"

namespace umb {

class MoveObjectAction;
class MoveObjectTrigger;
enum class MoveTrigger;

/// What the editor's path line (on the line object the builder creates) is given to draw. Without one on
/// the line object, the line is only shown and hidden.
class IMovePathLine {
 public:
  virtual ~IMovePathLine() = default;
  /// The path's offsets from `origin`, the object's position; a closed line joins the last to the first.
  virtual void SetPath(const std::vector<MoveElement>& path, Vec3 origin, bool closed) = 0;
};

/// Motion of a level object in the editor: enabling it gives the object a mover (with a trigger area one
/// cell to its left and a default path one cell "down" in the object's own turn) and a path line; the path
/// turns with the object.
class MoveDataAction : public DataAction {
 public:
  using DataAction::DataAction;

  MoveObjectAction* MoveData() const { return _moveData; }
  void SetMoveData(MoveObjectAction* mover);
  MoveObjectTrigger* MoveTrigger() const { return _moveTrigger; }
  void SetMoveTrigger(MoveObjectTrigger* trigger);
  int Rotation() const { return _rotation; }
  /// The object's turn in degrees; the path turns by the change.
  void SetRotation(int degrees);
  GameObject* MoveLine() const { return _moveLine; }

  void SetMovePath(std::vector<MoveElement> path);
  void UpdateMoveLine();
  void DestroyMoveLine();
  void SetTriggerType(umb::MoveTrigger type);
  /// The trigger's value; 0 while disabled or without a mover.
  int GetTriggerType() const;
  /// Editor preview; false when there was no mover to start or stop.
  bool StartSimulation();
  bool StopSimulation();
  void ResetData();

 protected:
  void InnerUpdate() override;

 private:
  bool HaveMover() const;
  /// The object's turn as the path sees it: upside-down objects add half a turn.
  int PathRotation() const;
  void CreateMoveElements();
  void ShowTrigger();

  Ref<MoveObjectAction> _moveData;
  Ref<MoveObjectTrigger> _moveTrigger;
  int _rotation = 0;
  Ref<GameObject> _moveLine;
  int _lastRotation = 0;
};

}  // namespace umb
