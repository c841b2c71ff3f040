/*
 * Steps an index along the owner's PathElements and yields the Position of the element it lands
 * on. The walk's direction, speed and end flag live in the mover, so NextIndex changes the mover
 * as well as choosing an index. Reaching the end is reported through _endReached, not by the
 * return value: MoveNext stays true as long as there is a path.
 */
#include "play/motion/move_path_enumerator.h"

#include "play/motion/move_object_action.h"

namespace umb {

bool MovePathEnumerator::MoveNext() {
  if (!_owner || _owner->PathElements.empty()) return false;
  const int last = static_cast<int>(_owner->PathElements.size()) - 1;
  // The first step yields element 0 without asking the cycle rule, so the mover's direction is not
  // touched yet.
  if (!_started) {
    _started = true;
    _index = 0;
  } else if (last > 0) {
    _index = NextIndex(_index, last);
  }
  // The editor may shorten a path under a running walk; never read past its end.
  if (_index > last) _index = last;
  if (_index < 0) _index = 0;
  _owner->_currentIndex = _index;
  _current = _owner->PathElements[static_cast<size_t>(_index)].Position;
  return true;
}

int MovePathEnumerator::NextIndex(int index, int last) {
  MoveObjectAction& m = *_owner;
  using C = MoveObjectAction::CycleOptions;
  switch (m.CycleOption) {
    case C::BackAndForth:
      // The ends set the direction and the middle follows it: with last = 2 the indices run 0, 1,
      // 2, 1, 0.
      if (index <= 0) { m._direction = 1; return index + 1; }
      if (index < last) return index + m._direction;
      m._direction = -1;
      return index - 1;
    case C::Loop: {
      int next = index + m._direction;
      if (next < 0) return last;
      if (next > last) return 0;
      return next;
    }
    case C::OnlyOnce:
      if (index <= 0) {
        m._direction = 1;
      } else if (index >= last) {
        // Direction 0 pins the index: later steps return last again, with the same offset.
        m._direction = 0;
        m._currentSpeed = {};
        m._endReached = true;
      }
      return index + m._direction;
    case C::StopAtBounds:
      // Arriving at a bound in the direction of travel ends the walk there.
      if ((index <= 0 && m._direction == -1) || (index >= last && m._direction == 1)) {
        m._currentSpeed = {};
        m._endReached = true;
        return index;
      }
      // A bound with the direction not pointing outwards is a place to set off from: at last with
      // _direction -1 the walk goes on to last - 1.
      if (index <= 0) { m._direction = 1; return index + 1; }
      if (index < last) return index + m._direction;
      m._direction = -1;
      return index - 1;
  }
  return index;
}

}  // namespace umb
