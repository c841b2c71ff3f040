#pragma once
#include <cstdint>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace umb {

/// A mono PCM clip in floats (-1..1). The samples stay readable; the mixer chunk is made on first play.
/// A clip may be made later: its length is known at once and its samples are made on first need, or ahead on
/// a worker thread once Prepare asks (synthesised music costs nothing at start-up, or ever without sound).
class AudioClip {
 public:
  static constexpr int kSampleRate = 44100;
  using Maker = std::function<std::vector<float>()>;

  AudioClip(std::string name, std::vector<float> samples, int sampleRate = kSampleRate);
  /// `make` must give `sampleCount` samples; it may run on another thread.
  AudioClip(std::string name, std::size_t sampleCount, Maker make, int sampleRate = kSampleRate);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return _name; }
  /// The samples, made now (or waited for) when they are not yet.
  const std::vector<float>& samples() const;
  std::size_t sampleCount() const { return _count; }
  bool empty() const { return _count == 0; }
  /// Whether the samples exist already (a clip made later: once its maker has finished).
  bool ready() const;
  /// Starts making the samples on a worker when they are not made or being made.
  void Prepare() const;
  /// Makes the clips' samples one after another on one worker (the first first), for clips that will be needed
  /// soon; the worker holds the clips until it is done.
  static void PrepareInOrder(std::vector<std::shared_ptr<const AudioClip>> clips);
  int sampleRate() const { return _sampleRate; }
  float length() const { return _count == 0 ? 0.0f : static_cast<float>(_count) / _sampleRate; }

  /// The chunk in the open mixer's format, or null when the mixer is not open or conversion fails.
  Mix_Chunk* chunk() const;

 private:
  void FreeChunk() const;

  std::string _name;
  std::vector<float> _samples;
  std::size_t _count = 0;
  int _sampleRate;
  // A clip made later: its maker, where the making stands, and the worker making it ahead.
  struct Later {
    std::mutex lock;
    std::condition_variable made;
    Maker make;
    enum class Stage { Waiting, Making, Made } stage = Stage::Waiting;
    std::thread worker;
  };
  void Make() const;
  mutable std::vector<float> _madeSamples;
  std::unique_ptr<Later> _later;
  mutable std::vector<std::uint8_t> _converted;
  mutable Mix_Chunk* _chunk = nullptr;
  mutable std::uint64_t _chunkGeneration = 0;  // mixer session the chunk belongs to
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace umb
