/*
 * Passes each frame's unscaled time to the shared audio device.
 */
#include "platform/audio/audio_system.h"

#include "platform/audio/audio_device.h"

namespace umb {

void AudioSystem::Animate(float /*dt*/, float unscaledDt) { AudioDevice::Instance().Update(unscaledDt); }

}  // namespace umb
