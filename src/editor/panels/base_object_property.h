#pragma once
#include <memory>

#include "platform/engine/component.h"

namespace umb {

class LevelObjectData;

/// Base of the side panel's property panels: each is handed the selected scene object, decides whether it
/// applies, shows or hides itself and writes edits straight back into the object. Edits do nothing while the
/// panel is not bound to a valid target.
class BaseObjectProperty : public Component {
 public:
  void SetTarget(GameObject* target);
  virtual void Reset();
  virtual bool IsValid() const { return IsAlive(_target); }
  virtual void Refresh() {}
  bool IsInitialized() const { return _initialized; }
  GameObject* Target() const { return _target; }

 protected:
  virtual void ProcessLastTarget(GameObject* /*lastTarget*/) {}
  virtual void Initialization() {}
  void SetShown(bool shown);
  /// Every edit a panel makes is a change of the level.
  static void Changed();

  Ref<GameObject> _target;
  bool _initialized = false;
};

/// A panel that edits level objects: it binds to the record of the target's touch data.
class LevelObjectBaseProperty : public BaseObjectProperty {
 public:
  void Reset() override;

 protected:
  void Initialization() override;
  std::shared_ptr<LevelObjectData> _objectData;
};

}  // namespace umb
