#include "platform/audio/audio_clip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/audio/audio_device.h"

namespace umb {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : _name(std::move(name)), _samples(std::move(samples)), _sampleRate(sampleRate) {}

AudioClip::~AudioClip() { FreeChunk(); }

void AudioClip::FreeChunk() const {
  // A chunk of a closed mixer session was released with it; freeing it again would touch freed state.
  if (_chunk && _chunkGeneration == AudioDevice::Instance().generation()) Mix_FreeChunk(_chunk);
  _chunk = nullptr;
  _converted.clear();
}

Mix_Chunk* AudioClip::chunk() const {
  AudioDevice& dev = AudioDevice::Instance();
  if (dev.isNull() || _samples.empty()) return nullptr;
  if (_chunk && _chunkGeneration == dev.generation()) return _chunk;
  _chunk = nullptr;
  _converted.clear();

  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, _sampleRate, dev.format(), static_cast<Uint8>(dev.outputChannels()),
                        dev.frequency()) < 0) {
    std::fprintf(stderr, "Audio: cannot convert clip %s: %s\n", _name.c_str(), SDL_GetError());
    return nullptr;
  }
  const size_t srcBytes = _samples.size() * sizeof(float);
  cvt.len = static_cast<int>(srcBytes);
  std::vector<std::uint8_t> buf(srcBytes * static_cast<size_t>(std::max(cvt.len_mult, 1)));
  std::memcpy(buf.data(), _samples.data(), srcBytes);
  cvt.buf = buf.data();
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
    std::fprintf(stderr, "Audio: cannot convert clip %s: %s\n", _name.c_str(), SDL_GetError());
    return nullptr;
  }
  buf.resize(static_cast<size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
  _converted = std::move(buf);
  _chunk = Mix_QuickLoad_RAW(_converted.data(), static_cast<Uint32>(_converted.size()));
  _chunkGeneration = dev.generation();
  return _chunk;
}

}  // namespace umb
