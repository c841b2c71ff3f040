/*
 * Simulates particles on the CPU and draws each as a tinted, rotated sprite. Update starts
 * automatic play if it is pending, then hands the frame time to Simulate, which ages and moves the
 * living particles, drops the dead and only then emits, so a new particle is first moved one step
 * later. Play and Stop mainly set the flags and clock that Simulate reads. Positions stay in
 * simulation space until ToWorld converts them for readers such as bounds and Draw.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/render/procedural_textures.h"
#include "platform/render/render_context.h"

namespace umb {

ParticleSystem::ParticleSystem() { setLit(false); }

float ParticleSystem::Random01() {
  // xorshift32: small, fast and the same on every platform (std distributions are not).
  _rng ^= _rng << 13;
  _rng ^= _rng >> 17;
  _rng ^= _rng << 5;
  // The top 24 bits fit a float exactly, so the result lies in [0, 1) and cannot round up to 1.
  return static_cast<float>(_rng >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::OnEnable() {
  Renderer::OnEnable();
  // Decided at the first update, so that settings made right after AddComponent count.
  _autoPlayPending = true;
}

void ParticleSystem::Play() {
  // A zero state would stay zero through every shift and xor, so seed 0 gets a fixed replacement.
  _rng = randomSeed ? randomSeed : 0x9E3779B9u;
  _playing = _emitting = true;
  _time = 0;
  _emitCarry = 0;
}

void ParticleSystem::Stop(bool clear) {
  // A Stop before the first update also cancels the automatic start.
  _autoPlayPending = false;
  _playing = _emitting = false;
  if (clear) Clear();
}

void ParticleSystem::Clear() { _particles.clear(); }

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

Vec2 ParticleSystem::ToWorld(Vec2 p) const {
  return simulationSpace == SimulationSpace::Local ? transform()->WorldMatrix().Apply(p) : p;
}

Vec2 ParticleSystem::ParticlePosition(int index) const {
  return ToWorld(_particles.at(static_cast<std::size_t>(index)).position);
}

// The random draws come in a fixed order, so adding, removing or moving one changes the particles
// a seed gives. At the cap nothing is drawn from the generator.
void ParticleSystem::EmitOne() {
  if (static_cast<int>(_particles.size()) >= maxParticles) return;
  Particle p{};
  float turn = simulationSpace == SimulationSpace::World ? transform()->rotationZ() : 0;
  float a = (shapeAngle + turn + (Random01() - 0.5f) * shapeSpread) * kDeg2Rad;
  Vec2 dir{std::cos(a), std::sin(a)};
  // The square root spreads starts evenly over the disc: a draw of 0.25 gives half the radius,
  // which encloses a quarter of the area.
  float r = shapeRadius * std::sqrt(Random01());
  float pa = Random01() * 6.2831853f;
  Vec2 offset{std::cos(pa) * r, std::sin(pa) * r};
  Vec2 origin = simulationSpace == SimulationSpace::World ? transform()->position().xy() : Vec2{};
  p.position = origin + offset;
  p.velocity = dir * RandomIn(startSpeed);
  // Draw divides by the lifetime, so it must stay above zero.
  p.lifetime = std::max(1e-3f, RandomIn(startLifetime));
  p.size = RandomIn(startSize);
  p.rotation = RandomIn(startRotation);
  p.spin = RandomIn(angularVelocity);
  float t = Random01();
  p.color = {Lerp(startColor.r, startColorAlt.r, t), Lerp(startColor.g, startColorAlt.g, t),
             Lerp(startColor.b, startColorAlt.b, t), Lerp(startColor.a, startColorAlt.a, t)};
  _particles.push_back(p);
}

void ParticleSystem::Update() {
  if (_autoPlayPending) {
    _autoPlayPending = false;
    if (playOnAwake && !_playing) Play();
  }
  Simulate(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  for (auto& p : _particles) {
    p.age += dt;
    p.velocity += gravity * dt;
    // With drag 5 and dt 0.3 the factor would be -0.5 and turn the particle round; the clamp stops
    // it instead.
    if (drag > 0) p.velocity = p.velocity * std::max(0.0f, 1 - drag * dt);
    p.position += p.velocity * dt;
    p.rotation += p.spin * dt;
  }
  _particles.erase(std::remove_if(_particles.begin(), _particles.end(), [](auto& p) { return p.age >= p.lifetime; }),
                   _particles.end());

  if (_emitting) {
    float before = _time - startDelay;
    _time += dt;
    float now = _time - startDelay;
    if (now > 0) {
      float from = std::max(before, 0.0f);
      float cycle = duration > 0 ? duration : 1;
      float end = looping ? now : std::min(now, cycle);
      // The fraction is carried over: at rate 10 and dt 0.016 each step adds 0.16, so the seventh
      // emits one and keeps 0.12.
      _emitCarry += rateOverTime * std::max(0.0f, end - from);
      int n = static_cast<int>(_emitCarry);
      _emitCarry -= n;
      Emit(n);
      // A burst fires when its moment in a cycle is passed (the very start counts); one long frame may pass
      // it in several cycles.
      const bool startEdge = before <= 0;
      for (const Burst& b : bursts) {
        // Starts at the last firing at or before `from`: time 0.5, cycle 1 and from 2.4 give k =
        // 1, so 1.5 is skipped and 2.5 fires if `end` has reached it.
        long long k = std::max(0LL, static_cast<long long>(std::floor((from - b.time) / cycle)));
        for (;; ++k) {
          float at = b.time + k * cycle;
          if (at > end || (!looping && k > 0)) break;
          // Leaving out `from` but including `end` keeps a burst on the border of two frames from
          // firing twice.
          if (at > from || (startEdge && at >= from)) Emit(b.count);
        }
      }
      if (!looping && now >= cycle) _emitting = false;
    }
  }
  if (_playing && !_emitting && _particles.empty()) _playing = false;
}

BoundsBox ParticleSystem::bounds() const {
  Vec3 pos = transform()->position();
  if (_particles.empty()) return {pos, {0, 0, 0}};
  Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  float maxSize = 0;
  for (auto& p : _particles) {
    Vec2 w = ToWorld(p.position);
    lo = {std::min(lo.x, w.x), std::min(lo.y, w.y)};
    hi = {std::max(hi.x, w.x), std::max(hi.y, w.y)};
    maxSize = std::max(maxSize, p.size);
  }
  float pad = maxSize * std::max(sizeOverLifetimeStart, sizeOverLifetimeEnd) * 0.5f;
  return {{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, pos.z}, {(hi.x - lo.x) * 0.5f + pad, (hi.y - lo.y) * 0.5f + pad, 0}};
}

void ParticleSystem::Draw(RenderContext& ctx) {
  if (_particles.empty()) return;
  const Sprite& s = sprite.valid() ? sprite : [] {
    static Sprite glow = ProceduralTextures::GetSprite("glow");
    return std::cref(glow);
  }().get();
  BoundsBox view = ctx.camera().viewBounds();
  BlendMode blend = additive ? BlendMode::Additive : BlendMode::Normal;
  for (auto& p : _particles) {
    float t = Clamp01(p.age / p.lifetime);
    float size = p.size * Lerp(sizeOverLifetimeStart, sizeOverLifetimeEnd, t);
    Vec2 w = ToWorld(p.position);
    // A full size of margin covers a rotated square, whose corners reach about 0.71 of its size.
    if (size <= 0 || std::fabs(w.x - view.center.x) > view.extents.x + size ||
        std::fabs(w.y - view.center.y) > view.extents.y + size)
      continue;
    Rgba c{p.color.r * Lerp(colorOverLifetimeStart.r, colorOverLifetimeEnd.r, t),
           p.color.g * Lerp(colorOverLifetimeStart.g, colorOverLifetimeEnd.g, t),
           p.color.b * Lerp(colorOverLifetimeStart.b, colorOverLifetimeEnd.b, t),
           p.color.a * Lerp(colorOverLifetimeStart.a, colorOverLifetimeEnd.a, t)};
    if (c.a <= 0.002f) continue;
    ctx.DrawWorldRect(s.texture, s.pixelRect(), w, {size, size}, p.rotation, c, blend);
  }
}

}  // namespace umb
