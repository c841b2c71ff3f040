#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace umb {

/// A mono PCM clip in floats (-1..1). The samples stay readable; the mixer chunk is made on first play.
class AudioClip {
 public:
  static constexpr int kSampleRate = 44100;

  AudioClip(std::string name, std::vector<float> samples, int sampleRate = kSampleRate);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return _name; }
  const std::vector<float>& samples() const { return _samples; }
  int sampleRate() const { return _sampleRate; }
  float length() const { return _samples.empty() ? 0.0f : static_cast<float>(_samples.size()) / _sampleRate; }

  /// The chunk in the open mixer's format, or null when the mixer is not open or conversion fails.
  Mix_Chunk* chunk() const;

 private:
  void FreeChunk() const;

  std::string _name;
  std::vector<float> _samples;
  int _sampleRate;
  mutable std::vector<std::uint8_t> _converted;
  mutable Mix_Chunk* _chunk = nullptr;
  mutable std::uint64_t _chunkGeneration = 0;  // mixer session the chunk belongs to
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace umb
