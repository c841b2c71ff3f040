#pragma once
#include "platform/audio/audio_clip.h"

namespace umb {

class AudioDevice;

/// One voice: a clip on its own mixer channel. On the null device the same state machine runs against
/// the device clock, so "is playing" ends when a non-looping clip's length has passed.
class AudioPlayer {
 public:
  explicit AudioPlayer(bool loop, AudioDevice* device = nullptr);
  virtual ~AudioPlayer();
  AudioPlayer(const AudioPlayer&) = delete;
  AudioPlayer& operator=(const AudioPlayer&) = delete;

  void setClip(AudioClipPtr clip);
  const AudioClipPtr& clip() const { return _clip; }
  void setLoop(bool loop) { _loop = loop; }
  bool loop() const { return _loop; }
  /// 0..1.
  void setVolume(float volume);
  float volume() const { return _volume; }

  /// Starts the clip from its beginning (also when paused or playing). Without a clip nothing plays.
  void Play();
  /// Pauses a playing clip; nothing otherwise.
  void Pause();
  /// Resumes a paused clip; nothing otherwise (a stopped clip stays stopped).
  void UnPause();
  void Stop();

  /// True while the clip sounds: false when paused, stopped or finished.
  bool isPlaying() const;
  bool isPaused() const;
  /// Seconds into the clip (wrapped for loops).
  float time() const;
  /// Starts the sound of a clip that was still being made when it was asked to play (the device does it each
  /// frame, and asking whether it plays does it too).
  void Poll() const;

 private:
  enum class State { Stopped, Playing, Paused };
  State CurrentState() const;
  double Elapsed() const;
  bool RealOutput() const;
  bool StartChannel() const;

  AudioDevice* _device;
  AudioClipPtr _clip;
  bool _loop;
  float _volume = 1;
  int _channel = -1;
  std::uint64_t _channelGeneration = 0;
  mutable State _state = State::Stopped;
  mutable bool _waiting = false;  // playing, but the clip's samples are still being made
  double _startClock = 0;   // device clock when the current stretch of playing began
  double _pausedAt = 0;     // seconds into the clip at the last pause
};

/// The background music voice: loops by default.
class MusicPlayer : public AudioPlayer {
 public:
  explicit MusicPlayer(AudioDevice* device = nullptr) : AudioPlayer(true, device) {}
};

/// A short-effect voice: plays once by default.
class EffectPlayer : public AudioPlayer {
 public:
  explicit EffectPlayer(AudioDevice* device = nullptr) : AudioPlayer(false, device) {}
};

}  // namespace umb
