#pragma once
#include <memory>

#include "platform/engine/ref.h"

namespace umb {

class GameObject;
class ObjectBuilder;

/// Base of the data actions a level object record holds in the editor: each attaches one kind of play
/// behaviour (motion, self rotation) to the record's scene object and keeps it in step with the record.
class DataAction {
 public:
  explicit DataAction(std::shared_ptr<ObjectBuilder> builder = nullptr) : _builder(std::move(builder)) {}
  virtual ~DataAction() = default;

  /// Takes the object once; later calls are ignored. A null object leaves the action uninitialised.
  virtual void Initialize(GameObject* obj);
  bool IsInitialized() const { return _initialized; }
  GameObject* Object() const { return _object; }

  bool Enabled() const { return _enabled; }
  /// A changed value brings the object up to date.
  void SetEnabled(bool enabled);

 protected:
  virtual void InnerUpdate() = 0;

  std::shared_ptr<ObjectBuilder> _builder;
  Ref<GameObject> _object;
  bool _initialized = false;
  bool _enabled = false;
};

}  // namespace umb
