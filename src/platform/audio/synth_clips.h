#pragma once
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace umb {

/// The game's sounds, made in code: soft sine and triangle tones with gentle envelopes and filtered
/// noise, for a dark glowing world. Every call builds the same samples (fixed noise seeds).
class SynthClips {
 public:
  static AudioClipPtr Appear();    ///< a rising shimmer as the glow appears
  static AudioClipPtr Die();       ///< a falling tone scattering into dust
  static AudioClipPtr Goal();      ///< a bright bell arpeggio
  static AudioClipPtr Jump();      ///< a quick upward chirp
  static AudioClipPtr Portal();    ///< a swirling whoosh
  static AudioClipPtr Wall();      ///< a soft low thud
  static AudioClipPtr Gravity();   ///< a bending warble
  static AudioClipPtr Click();     ///< a short soft blip
  static AudioClipPtr OpenDoor();  ///< a low rising two-tone with rumble
  static AudioClipPtr GetKey();    ///< a high two-note chime

  /// The ambient music track; its end runs into its start without a click.
  static AudioClipPtr Music();

  struct Named { std::string name; AudioClipPtr clip; };
  /// The ten effects in the order above.
  static std::vector<Named> AllEffects();
};

}  // namespace umb
