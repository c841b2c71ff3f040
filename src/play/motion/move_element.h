#pragma once
#include "level/level_document.h"
#include "platform/engine/math_types.h"

namespace umb {

/// One element of a mover's path: offset from the mover's start, wait on arrival, speed of the leg leaving it.
struct MoveElement {
  Vec3 Position;
  float Delay = 0;
  float Speed = 0.64f;

  MoveElement() = default;
  MoveElement(Vec3 position, float delay, float speed) : Position(position), Delay(delay), Speed(speed) {}
  MoveElement(const MoveElement&) = default;
  MoveElement& operator=(const MoveElement&) = default;
  explicit MoveElement(const MovePathEntry& e) : Position(e.Position), Delay(e.Delay), Speed(e.Speed) {}
  MovePathEntry ToEntry() const { return {Position, Delay, Speed}; }
  bool operator==(const MoveElement&) const = default;
};

}  // namespace umb
