#pragma once
#include <cstdint>
#include <vector>

#include "platform/render/renderer.h"
#include "platform/render/sprite.h"

namespace umb {

/// Emits, moves and draws small sprites (sparks, dust, bursts). All randomness comes from `randomSeed`, so the
/// same settings and frame times give the same particles on every run.
class ParticleSystem : public Renderer {
 public:
  struct Range {
    float min = 0, max = 0;
  };
  struct Burst {
    float time = 0;  ///< seconds into each cycle
    int count = 10;
  };
  enum class SimulationSpace { World, Local };

  ParticleSystem();

  // Main.
  float duration = 1;  ///< seconds of one emission cycle
  bool looping = true;
  bool playOnAwake = true;
  float startDelay = 0;
  Range startLifetime{1, 1};
  Range startSpeed{1, 2};
  Range startSize{0.1f, 0.2f};
  Range startRotation{0, 0};
  Range angularVelocity{0, 0};  ///< degrees per second
  Rgba startColor{1, 1, 1, 1};
  Rgba startColorAlt{1, 1, 1, 1};  ///< each particle's colour is a random blend of the two
  Vec2 gravity{0, 0};              ///< world units per second squared
  float drag = 0;                  ///< fraction of speed lost per second
  int maxParticles = 500;
  SimulationSpace simulationSpace = SimulationSpace::World;
  bool useUnscaledTime = false;
  std::uint32_t randomSeed = 1;
  // Emission.
  float rateOverTime = 10;  ///< particles per second while emitting
  std::vector<Burst> bursts;
  // Shape: particles start within `shapeRadius` and fly within `shapeSpread` degrees around `shapeAngle`
  // (counter-clockwise from +x, turned with the object).
  float shapeRadius = 0;
  float shapeAngle = 90;
  float shapeSpread = 360;
  // Over lifetime (linear from birth to death).
  float sizeOverLifetimeStart = 1, sizeOverLifetimeEnd = 1;
  Rgba colorOverLifetimeStart{1, 1, 1, 1}, colorOverLifetimeEnd{1, 1, 1, 0};
  // Look (a glow disc unless set).
  Sprite sprite;
  bool additive = true;

  /// Starts (or restarts) emitting from the beginning of a cycle; existing particles stay.
  void Play();
  /// Stops emitting; particles already out live on unless `clear`.
  void Stop(bool clear = false);
  void Clear();
  /// Emits `count` particles now, playing or not.
  void Emit(int count);
  /// Advances the simulation by `dt` seconds (Update does this with the frame time).
  void Simulate(float dt);

  /// Between Play and Stop, until a non-looping cycle has ended and its last particle died.
  bool isPlaying() const { return _playing; }
  bool isEmitting() const { return _emitting; }
  bool isStopped() const { return !_playing && _particles.empty(); }
  /// Emitting or with particles still out.
  bool IsAlive() const { return _emitting || !_particles.empty(); }
  int particleCount() const { return static_cast<int>(_particles.size()); }
  /// Position of a live particle in world units (tests and tools).
  Vec2 ParticlePosition(int index) const;

  void OnEnable() override;
  void Update() override;
  BoundsBox bounds() const override;
  void Draw(RenderContext& context) override;

 private:
  struct Particle {
    Vec2 position;  // world, or local to the object for Local simulation
    Vec2 velocity;
    float age, lifetime, size, rotation, spin;
    Rgba color;
  };
  float Random01();
  float RandomIn(Range r) { return r.min + (r.max - r.min) * Random01(); }
  void EmitOne();
  Vec2 ToWorld(Vec2 p) const;

  std::vector<Particle> _particles;
  std::uint32_t _rng = 1;
  bool _playing = false, _emitting = false, _autoPlayPending = false;
  float _time = 0;  // seconds since Play
  float _emitCarry = 0;
};

}  // namespace umb
