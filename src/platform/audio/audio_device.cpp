/*
 * Owns the mixer session, hands out its channels and keeps the clock that players measure time by.
 * Open and Close each start a new generation, which lets clips and players recognise chunks and
 * channels from an earlier session. Update moves the clock first and then polls the players
 * waiting for samples.
 */
#include "platform/audio/audio_device.h"

#include <algorithm>

#include "platform/audio/audio_player.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <cstring>

namespace umb {

AudioDevice& AudioDevice::Instance() {
  static AudioDevice device;
  return device;
}

AudioDevice::~AudioDevice() { Close(); }

bool AudioDevice::Open(bool headless) {
  if (_mixerOpen) return true;
  if (headless) { _nullReason = "headless"; return false; }
  if (!_sdlAudioInit) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      _nullReason = std::string("audio init failed: ") + SDL_GetError();
      std::fprintf(stderr, "Audio: %s\n", _nullReason.c_str());
      return false;
    }
    // Kept when opening the mixer fails below, so a later Open skips this step; Close undoes it.
    _sdlAudioInit = true;
  }
  // The dummy driver swallows sound at its own pace; the null clock is the deterministic stand-in.
  const char* driver = SDL_GetCurrentAudioDriver();
  if (driver && std::strcmp(driver, "dummy") == 0) {
    _nullReason = "dummy driver";
    SDL_QuitSubSystem(SDL_INIT_AUDIO);  // a later Open may find a real driver
    _sdlAudioInit = false;
    return false;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    _nullReason = std::string("no audio device: ") + Mix_GetError();
    std::fprintf(stderr, "Audio: %s\n", _nullReason.c_str());
    return false;
  }
  int freq = 0, channels = 0;
  Uint16 fmt = 0;
  // The device may have opened with other values than requested, and clips must be converted to
  // the actual ones.
  Mix_QuerySpec(&freq, &fmt, &channels);
  _frequency = freq;
  _format = fmt;
  _outputChannels = channels;
  _channels = 16;
  Mix_AllocateChannels(_channels);
  _mixerOpen = true;
  _nullReason.clear();
  ++_generation;
  return true;
}

void AudioDevice::Close() {
  if (_mixerOpen) {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    _mixerOpen = false;
    _nextChannel = 0;
    // Channel numbers restart with the next session, so old free ones must not be carried over.
    _freeChannels.clear();
    ++_generation;
  }
  if (_sdlAudioInit) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _sdlAudioInit = false;
  }
  _nullReason = "closed";
}

int AudioDevice::AllocateChannel() {
  if (!_mixerOpen) return -1;
  // Returned channels go first, so the mixer grows only when all handed-out numbers are in use.
  if (!_freeChannels.empty()) {
    int ch = _freeChannels.back();
    _freeChannels.pop_back();
    return ch;
  }
  if (_nextChannel >= _channels) {
    // With 16 channels taken, the next request grows the mixer to 32 and receives channel 16.
    _channels *= 2;
    Mix_AllocateChannels(_channels);
  }
  return _nextChannel++;
}

}  // namespace umb

namespace umb {

void AudioDevice::ReleaseChannel(int channel, std::uint64_t generation) {
  // A number from an earlier session may belong to another player by now, so it is neither halted
  // nor listed as free.
  if (!_mixerOpen || channel < 0 || generation != _generation) return;
  Mix_HaltChannel(channel);
  _freeChannels.push_back(channel);
}

void AudioDevice::Update(float unscaledDt) {
  // The clock runs with real output as well, since players take their position from it.
  if (unscaledDt > 0) _clock += unscaledDt;
  if (_awaiting.empty()) return;
  auto awaiting = _awaiting;  // a poll takes the player off the list
  for (AudioPlayer* p : awaiting) p->Poll();
}

void AudioDevice::AwaitClip(AudioPlayer* player) {
  // Listed at most once, however often a player asks.
  if (std::find(_awaiting.begin(), _awaiting.end(), player) == _awaiting.end()) _awaiting.push_back(player);
}

void AudioDevice::StopAwaiting(AudioPlayer* player) {
  // Does nothing for a player that is not listed, so callers need not check.
  _awaiting.erase(std::remove(_awaiting.begin(), _awaiting.end(), player), _awaiting.end());
}

}  // namespace umb
