/*
 * Forwards a sound request to the audio manager, or drops it when there is no instance.
 */
#include "play/play_sound.h"

#include "ui/audio/audio_manager.h"

namespace umb {

void PlaySound(SoundType type) {
  if (AudioManager::Instance()) AudioManager::playSound(type);
}

}  // namespace umb
