#pragma once
#include "level/level_object_links.h"

namespace umb {

class GameObject;
class Transform;
class LevelObjectData;

/// The strategy that decides what extra parts a created level object gets (play or editor).
class ObjectBuilder {
 public:
  virtual ~ObjectBuilder() = default;
  /// A trigger area for a manual mover under `parent`, or nullptr.
  virtual GameObject* CreateMoveTrigger(Transform* parent);
  virtual GameObject* CreateMoveLine(Transform* parent);
  virtual GameObject* CreateConnector(Transform* parent);
  virtual void ProcessTouch(GameObject* trigger);
  virtual void ProcessTouch(GameObject* obj, LevelObjectData* data);
  /// The object's mover: the one it has, or a new one from the registered factory; nullptr without object.
  virtual LevelMover* AddMoveActionComp(GameObject* obj);
  virtual bool IsEditor() const { return false; }

 private:
  bool _warnedNoMover = false;
};

}  // namespace umb
