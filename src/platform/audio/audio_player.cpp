/*
 * Keeps a player's state and position, and drives a mixer channel when real output is open. Play
 * either starts the channel at once or registers with the device until the clip's samples exist,
 * after which Poll starts it. Position comes from the device clock in both modes; the end of a
 * clip is read from the mixer with real output and from the clock without it. A channel is valid
 * only for the device generation it was allocated in.
 */
#include "platform/audio/audio_player.h"

#include <SDL_mixer.h>

#include <cmath>

#include "platform/audio/audio_device.h"

namespace umb {

AudioPlayer::AudioPlayer(bool loop, AudioDevice* device)
    : _device(device ? device : &AudioDevice::Instance()), _loop(loop) {}

AudioPlayer::~AudioPlayer() {
  Stop();
  _device->StopAwaiting(this);
  if (_channel >= 0) _device->ReleaseChannel(_channel, _channelGeneration);
}

bool AudioPlayer::RealOutput() const { return !_device->isNull(); }

void AudioPlayer::setClip(AudioClipPtr clip) {
  // Setting the same clip again leaves it playing.
  if (clip == _clip) return;
  Stop();
  _clip = std::move(clip);
}

void AudioPlayer::setVolume(float volume) {
  // Clamped to 0..1; a volume of 0.5 becomes 64 of the mixer's 128.
  _volume = volume < 0 ? 0 : (volume > 1 ? 1 : volume);
  if (RealOutput() && _channel >= 0 && _channelGeneration == _device->generation())
    Mix_Volume(_channel, static_cast<int>(std::lround(_volume * MIX_MAX_VOLUME)));
}

void AudioPlayer::Play() {
  Stop();
  if (!_clip || _clip->empty()) return;
  if (RealOutput()) {
    // The channel is kept from one Play to the next and replaced only after the device was
    // reopened.
    if (_channel < 0 || _channelGeneration != _device->generation()) {
      _channel = _device->AllocateChannel();
      _channelGeneration = _device->generation();
    }
    if (_channel < 0) return;
    if (!_clip->ready()) {
      // The frame does not wait for the samples: the sound starts when they are made.
      _clip->Prepare();
      _waiting = true;
      _device->AwaitClip(this);
    } else if (!StartChannel()) {
      // Stop above has already left the state at Stopped, so a failed start reads as not playing.
      return;
    }
  }
  _state = State::Playing;
  _startClock = _device->clock();
  _pausedAt = 0;
}

bool AudioPlayer::StartChannel() const {
  Mix_Chunk* chunk = _clip->chunk();
  if (!chunk) return false;
  Mix_Volume(_channel, static_cast<int>(std::lround(_volume * MIX_MAX_VOLUME)));
  return Mix_PlayChannel(_channel, chunk, _loop ? -1 : 0) >= 0;
}

void AudioPlayer::Poll() const {
  if (!_waiting || !_clip->ready()) return;
  _waiting = false;
  _device->StopAwaiting(const_cast<AudioPlayer*>(this));
  // While the samples were being made, the player may have been stopped or the device closed.
  if (_state == State::Stopped || !RealOutput() || _channelGeneration != _device->generation()) return;
  if (!StartChannel()) {
    _state = State::Stopped;
    return;
  }
  // A player paused while waiting is started and paused at once, so that UnPause has a sound to
  // resume.
  if (_state == State::Paused) Mix_Pause(_channel);
}

void AudioPlayer::Pause() {
  if (CurrentState() != State::Playing) return;
  // Must be read before the state changes, because Elapsed returns _pausedAt once paused.
  _pausedAt = Elapsed();
  _state = State::Paused;
  if (RealOutput() && _channel >= 0 && !_waiting) Mix_Pause(_channel);
}

void AudioPlayer::UnPause() {
  if (CurrentState() != State::Paused) return;
  _state = State::Playing;
  // Shifts the start so that the pause does not count: at clock 20 with 3 seconds played, the
  // start becomes 17.
  _startClock = _device->clock() - _pausedAt;
  if (RealOutput() && _channel >= 0 && !_waiting) Mix_Resume(_channel);
}

void AudioPlayer::Stop() {
  // While waiting, this player has started nothing on the channel, so there is nothing to halt.
  if (_state != State::Stopped && !_waiting && RealOutput() && _channel >= 0 &&
      _channelGeneration == _device->generation())
    Mix_HaltChannel(_channel);
  if (_waiting) _device->StopAwaiting(this);
  _waiting = false;
  _state = State::Stopped;
  _pausedAt = 0;
}

double AudioPlayer::Elapsed() const {
  if (_state == State::Paused) return _pausedAt;
  if (_state == State::Stopped) return 0;
  return _device->clock() - _startClock;
}

AudioPlayer::State AudioPlayer::CurrentState() const {
  if (_state != State::Playing) return _state;
  if (RealOutput()) {
    if (_channelGeneration != _device->generation()) return State::Stopped;
    // The clip may have become ready since the last frame, so the start is tried before asking the
    // mixer.
    Poll();
    if (_waiting) return State::Playing;
    if (!Mix_Playing(_channel)) return State::Stopped;
    return State::Playing;
  }
  // A half-second clip started at clock 10 reads as stopped from 10.5, though _state itself stays
  // Playing.
  if (!_loop && _clip && Elapsed() >= _clip->length()) return State::Stopped;
  return State::Playing;
}

bool AudioPlayer::isPlaying() const { return CurrentState() == State::Playing; }
bool AudioPlayer::isPaused() const { return CurrentState() == State::Paused; }

float AudioPlayer::time() const {
  if (!_clip || CurrentState() == State::Stopped) return 0;
  double t = Elapsed();
  double len = _clip->length();
  // A 2 second loop that has run for 5.5 seconds reports 1.5.
  if (_loop && len > 0) t = std::fmod(t, len);
  return static_cast<float>(t);
}

}  // namespace umb
