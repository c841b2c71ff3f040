#pragma once
#include "platform/engine/math_types.h"

namespace umb {

class MoveObjectAction;

/// The resumable walk over a mover's path: each step picks the next element by the mover's cycle rule,
/// stores its index in the mover and yields its offset. A fresh enumerator starts again at element 0.
class MovePathEnumerator {
 public:
  MovePathEnumerator() = default;
  explicit MovePathEnumerator(MoveObjectAction* owner) : _owner(owner) {}

  /// False (and nothing changes) while the path is empty or there is no owner.
  bool MoveNext();
  /// The offset yielded by the last step; zero before the first.
  Vec3 Current() const { return _current; }
  int Index() const { return _index; }
  bool HasOwner() const { return _owner != nullptr; }

 private:
  int NextIndex(int index, int last);

  MoveObjectAction* _owner = nullptr;
  bool _started = false;
  int _index = 0;
  Vec3 _current;
};

}  // namespace umb
