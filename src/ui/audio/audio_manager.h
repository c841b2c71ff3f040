#pragma once
#include <string_view>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"
#include "ui/audio/sound_object.h"

namespace umb {

class GameObject;
class Transform;

/// The one audio manager: background music on player 0, effects on players 1 and 2. Lives from the first menu
/// scene to the end of the process. Sound is one switch for music and effects, kept in the progress store.
class AudioManager : public Component {
 public:
  static constexpr std::string_view KEY_SOUND = "__KEY__SOUND__";
  static constexpr std::string_view kTemplatePath = "Audio/AudioManager";

  /// The live manager, or null.
  static AudioManager* Instance() { return _instance; }

  /// Reads the switch (absent means on) into hasSound and returns it.
  static bool getHasSound();
  /// Sets hasSound, stores it as 1 or 0 and flushes the store.
  static void setHasSound(bool sound);
  /// The switch as last read or set; true until the first read.
  static bool hasSound() { return _hasSound; }

  /// Plays an effect on player 1, or on player 2 when player 1 is busy (interrupting player 2).
  static void playSound(SoundType type);
  static void turnOnSound();
  static void turnOffSound();
  static void pauseBackgroundMusic();
  static void resumeBackgroundMusic();
  static void StopBGM();
  static void StartBGM();
  /// True when no manager is live; false while the music plays; otherwise the stored switch.
  static bool isMusicPaused();

  /// The clip of the first sound-list entry of `type`, or null.
  AudioClipPtr GetClip(SoundType type) const;

  /// Set in the scene before the component wakes.
  std::vector<SoundObject> soundList;
  /// The players on this object, in order (filled when the manager becomes the live one).
  const std::vector<AudioSource*>& audioSources() const { return _audioSources; }

  /// The manager's scene object as the menu scene places it: three players (music looping with the
  /// synthesised track, two effect players) and the ten synthesised effects.
  static GameObject* CreateDefault(Transform* parent = nullptr);
  /// Registers CreateDefault under kTemplatePath.
  static void RegisterTemplate();

  void Awake() override;
  void OnDestroy() override;

 private:
  AudioSource* Music() const { return _audioSources.empty() ? nullptr : _audioSources[0]; }

  static inline AudioManager* _instance = nullptr;
  static inline bool _hasSound = true;
  std::vector<AudioSource*> _audioSources;
};

}  // namespace umb
