/*
 * Connects a component to its object, the World and the routine scheduler, which do the actual
 * work.
 */
#include "platform/engine/component.h"

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"

namespace umb {

Transform* Component::transform() const { return _gameObject->transform(); }
const std::string& Component::name() const { return _gameObject->name(); }

void Component::setEnabled(bool value) {
  // Setting the same value again must not reach the World as a change.
  if (_enabled == value) return;
  _enabled = value;
  World::Instance().OnComponentEnabledChanged(this);
}

bool Component::isActiveAndEnabled() const {
  return _enabled && !_destroyed && _gameObject && _gameObject->activeInHierarchy();
}

RoutineId Component::StartCoroutine(Routine routine) {
  // A refused start returns a default RoutineId and the scheduler never sees the routine.
  if (_destroyed || !_gameObject->activeInHierarchy()) return {};
  return RoutineScheduler::Instance().Start(this, std::move(routine));
}

void Component::StopCoroutine(RoutineId id) { RoutineScheduler::Instance().Stop(id); }
void Component::StopAllCoroutines() { RoutineScheduler::Instance().StopAll(this); }

namespace {
// `fn` is taken by value so that it lives in the coroutine frame; a reference would dangle once
// Invoke returns.
Routine InvokeAfter(std::function<void()> fn, float seconds) {
  co_await WaitForSeconds{seconds};
  fn();
}
}  // namespace

RoutineId Component::Invoke(std::function<void()> fn, float seconds) {
  return StartCoroutine(InvokeAfter(std::move(fn), seconds));
}

}  // namespace umb
