#pragma once
#include "platform/audio/audio_player.h"
#include "platform/engine/component.h"

namespace umb {

/// A player placed on a scene object, so scene code finds its voices with GetComponents<AudioSource>().
/// Sound stops when the component goes away.
class AudioSource : public Component {
 public:
  explicit AudioSource(bool loop = false, AudioClipPtr clip = nullptr) : _player(loop) {
    _player.setClip(std::move(clip));
  }

  AudioPlayer& player() { return _player; }
  const AudioPlayer& player() const { return _player; }

  void setClip(AudioClipPtr clip) { _player.setClip(std::move(clip)); }
  const AudioClipPtr& clip() const { return _player.clip(); }
  void Play() { _player.Play(); }
  void Pause() { _player.Pause(); }
  void UnPause() { _player.UnPause(); }
  void Stop() { _player.Stop(); }
  bool isPlaying() const { return _player.isPlaying(); }

  void OnDestroy() override { _player.Stop(); }

 private:
  AudioPlayer _player;
};

}  // namespace umb
