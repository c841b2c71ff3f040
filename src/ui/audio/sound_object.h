#pragma once
#include "platform/audio/audio_clip.h"
#include "ui/audio/sound_type.h"

namespace umb {

/// One entry of the audio manager's sound list: which clip a sound type plays.
struct SoundObject {
  SoundType _type = SoundType::DIE;
  AudioClipPtr _clip;

  SoundType GetType() const { return _type; }
  const AudioClipPtr& GetClip() const { return _clip; }
};

}  // namespace umb
