/*
 * Selects the target once at start, but only while it is alive and active in the hierarchy.
 */
#include "menus/initial_selection.h"

#include "platform/engine/game_object.h"
#include "platform/ui/event_system.h"

namespace umb {

void InitialSelection::Start() {
  EventSystem* es = EventSystem::current();
  if (es && IsAlive(target) && target->activeInHierarchy()) es->SetSelected(target, false);
}

}  // namespace umb
