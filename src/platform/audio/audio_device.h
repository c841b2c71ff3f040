#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace umb {

class AudioPlayer;

/// The process's sound output. Until Open() succeeds with a real device it is a null device: players
/// then keep their state against the device clock, which the frame loop advances with Update().
class AudioDevice {
 public:
  static AudioDevice& Instance();

  /// Opens SDL_mixer unless headless; on any failure (or the dummy driver) stays a null device.
  /// Returns true when real output is open.
  bool Open(bool headless);
  /// Halts everything and returns to the null device.
  void Close();

  bool isNull() const { return !_mixerOpen; }
  /// Why the device is null ("headless", "dummy driver", an SDL error), empty when open.
  const std::string& nullReason() const { return _nullReason; }

  /// Advances the null device clock by the frame's unscaled time, and starts the players whose clips have been
  /// made since they were asked to play.
  void Update(float unscaledDt);
  /// A player asked to play a clip still being made; it is started once the clip is ready.
  void AwaitClip(AudioPlayer* player);
  void StopAwaiting(AudioPlayer* player);
  double clock() const { return _clock; }

  /// A mixer channel of its own for one player; -1 on the null device.
  int AllocateChannel();
  /// Gives a channel back (when its player goes) so players made over many scenes reuse channels.
  void ReleaseChannel(int channel, std::uint64_t generation);
  int channelCount() const { return _channels; }
  /// Increases on every open so clips know when their chunks are stale.
  std::uint64_t generation() const { return _generation; }

  /// Device output format (valid when open).
  int frequency() const { return _frequency; }
  std::uint16_t format() const { return _format; }
  int outputChannels() const { return _outputChannels; }

 private:
  AudioDevice() = default;
  ~AudioDevice();

  bool _mixerOpen = false;
  bool _sdlAudioInit = false;
  std::string _nullReason = "not opened";
  double _clock = 0;
  int _channels = 0;
  int _nextChannel = 0;
  std::vector<int> _freeChannels;
  std::uint64_t _generation = 0;
  std::vector<AudioPlayer*> _awaiting;
  int _frequency = 0;
  std::uint16_t _format = 0;
  int _outputChannels = 0;
};

}  // namespace umb
