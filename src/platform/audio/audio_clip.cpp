/*
 * Supplies a clip's samples and converts them to the open mixer's format. A clip made later moves
 * once from Waiting through Making to Made under its lock, whether samples() makes it on the
 * caller's thread or a worker does. chunk() builds on samples() and caches its result for one
 * device generation, so reopening the mixer leads to a new conversion.
 */
#include "platform/audio/audio_clip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/audio/audio_device.h"

namespace umb {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : _name(std::move(name)), _samples(std::move(samples)), _count(_samples.size()), _sampleRate(sampleRate) {}

AudioClip::AudioClip(std::string name, std::size_t sampleCount, Maker make, int sampleRate)
    : _name(std::move(name)), _count(sampleCount), _sampleRate(sampleRate), _later(std::make_unique<Later>()) {
  _later->make = std::move(make);
}

AudioClip::~AudioClip() {
  FreeChunk();
  // A worker still making the samples writes into this clip: it is waited for.
  if (_later && _later->worker.joinable()) _later->worker.join();
}

void AudioClip::Make() const {
  // The maker runs without the lock, so ready() can answer while synthesis is still going on.
  std::vector<float> made = _later->make();
  std::lock_guard<std::mutex> hold(_later->lock);
  _madeSamples = std::move(made);
  _later->stage = Later::Stage::Made;
  _later->made.notify_all();
}

const std::vector<float>& AudioClip::samples() const {
  if (!_later) return _samples;
  std::unique_lock<std::mutex> hold(_later->lock);
  if (_later->stage == Later::Stage::Waiting) {
    // Claiming the work under the lock keeps a second caller from making the samples too; it waits
    // below instead.
    _later->stage = Later::Stage::Making;
    hold.unlock();
    Make();
    // Once the stage is Made the vector is not written again, so the reference can be read without
    // the lock.
    return _madeSamples;
  }
  _later->made.wait(hold, [&] { return _later->stage == Later::Stage::Made; });
  return _madeSamples;
}

bool AudioClip::ready() const {
  if (!_later) return true;
  std::lock_guard<std::mutex> hold(_later->lock);
  return _later->stage == Later::Stage::Made;
}

void AudioClip::Prepare() const {
  if (!_later) return;
  std::lock_guard<std::mutex> hold(_later->lock);
  if (_later->stage != Later::Stage::Waiting) return;
  _later->stage = Later::Stage::Making;
  // The stage leaves Waiting only once, so this never assigns over a running thread, which would
  // end the program.
  _later->worker = std::thread([this] { Make(); });
}

void AudioClip::PrepareInOrder(std::vector<std::shared_ptr<const AudioClip>> clips) {
  // One worker for all, so that a machine with few cores keeps one for the frames.
  static struct Worker {
    std::thread thread;
    ~Worker() {
      if (thread.joinable()) thread.join();
    }
  } worker;
  // A new batch blocks its caller until the previous batch is finished.
  if (worker.thread.joinable()) worker.thread.join();
  worker.thread = std::thread([clips = std::move(clips)] {
    for (const auto& c : clips)
      if (c) c->samples();
  });
}

void AudioClip::FreeChunk() const {
  // A chunk of a closed mixer session was released with it; freeing it again would touch freed state.
  if (_chunk && _chunkGeneration == AudioDevice::Instance().generation()) Mix_FreeChunk(_chunk);
  _chunk = nullptr;
  _converted.clear();
}

Mix_Chunk* AudioClip::chunk() const {
  AudioDevice& dev = AudioDevice::Instance();
  if (dev.isNull() || empty()) return nullptr;
  // This makes or waits for samples that are not ready; a caller that must not block checks
  // ready() first.
  const std::vector<float>& samples = this->samples();
  if (_chunk && _chunkGeneration == dev.generation()) return _chunk;
  _chunk = nullptr;
  _converted.clear();

  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, _sampleRate, dev.format(), static_cast<Uint8>(dev.outputChannels()),
                        dev.frequency()) < 0) {
    std::fprintf(stderr, "Audio: cannot convert clip %s: %s\n", _name.c_str(), SDL_GetError());
    return nullptr;
  }
  const size_t srcBytes = samples.size() * sizeof(float);
  cvt.len = static_cast<int>(srcBytes);
  // SDL converts in place and may need len_mult times the source size on the way. One second at
  // 44100 Hz is 176400 bytes of mono floats.
  std::vector<std::uint8_t> buf(srcBytes * static_cast<size_t>(std::max(cvt.len_mult, 1)));
  std::memcpy(buf.data(), samples.data(), srcBytes);
  cvt.buf = buf.data();
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
    std::fprintf(stderr, "Audio: cannot convert clip %s: %s\n", _name.c_str(), SDL_GetError());
    return nullptr;
  }
  // Only the converted length holds sound; the rest was working room.
  buf.resize(static_cast<size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
  _converted = std::move(buf);
  // The chunk points into _converted without copying it, so that buffer must stay unchanged while
  // the chunk is in use.
  _chunk = Mix_QuickLoad_RAW(_converted.data(), static_cast<Uint32>(_converted.size()));
  _chunkGeneration = dev.generation();
  return _chunk;
}

}  // namespace umb
