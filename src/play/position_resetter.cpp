/*
 * Saves the position in Start, which must run before DoReset restores it.
 */
#include "play/position_resetter.h"

#include "platform/engine/game_object.h"

namespace umb {

void PositionResetter::Start() { originPosition = transform()->position(); }

void PositionResetter::DoReset() { transform()->setPosition(originPosition); }

}  // namespace umb
