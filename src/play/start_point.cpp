/*
 * Each UpdateDirection call takes the direction from the inherited DirectionFromTurn.
 */
#include "play/start_point.h"

namespace umb {

void StartPoint::UpdateDirection() { DirectionFromTurn(); }

}  // namespace umb
