#pragma once
#include "ui/audio/sound_type.h"

namespace umb {

/// Every sound of level play goes through here (the audio manager when one is live; nothing otherwise).
void PlaySound(SoundType type);

}  // namespace umb
