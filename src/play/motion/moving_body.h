#pragma once

namespace umb {

class GameObject;

/// Gives a collider that a mover or spinner carries a kinematic body, unless it or a parent has a body.
/// A body-less collider is static: moving it wakes nothing, so it would pass into a player who stands still
/// without a contact (a rising spike trap, a spinning spike).
void EnsureMovingBody(GameObject* object);

}  // namespace umb
