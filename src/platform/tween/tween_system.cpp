/*
 * Passes each frame's scaled and unscaled time to the shared TweenManager.
 */
#include "platform/tween/tween_system.h"

#include "platform/tween/tween_manager.h"

namespace umb {

void TweenSystem::Animate(float dt, float unscaledDt) { TweenManager::Instance().Update(dt, unscaledDt); }

}  // namespace umb
