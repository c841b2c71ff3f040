#include "platform/audio/synth_clips.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace umb {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kTwoPi = 2 * kPi;
constexpr int kRate = AudioClip::kSampleRate;

int Samples(float seconds) { return static_cast<int>(std::lround(seconds * kRate)); }

/// Attack then exponential-ish decay to silence at the end: soft at both edges, so no click.
float Envelope(float t, float length, float attack, float decayCurve = 3.0f) {
  if (t < 0 || t >= length) return 0;
  float a = attack > 0 ? std::min(1.0f, t / attack) : 1.0f;
  a = a * a * (3 - 2 * a);  // smooth start
  float rest = (t - std::min(t, attack)) / std::max(1e-6f, length - attack);
  float d = std::pow(1.0f - rest, decayCurve);
  return a * d;
}

float Triangle(float phase) {  // phase in cycles
  float p = phase - std::floor(phase);
  return 4.0f * std::fabs(p - 0.5f) - 1.0f;
}

/// Deterministic white noise.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : _s(seed) {}
  float Next() {
    _s = _s * 1664525u + 1013904223u;
    return static_cast<float>((_s >> 8) & 0xFFFFFF) / 8388608.0f - 1.0f;
  }
 private:
  std::uint32_t _s;
};

/// Trapezoidal state-variable filter: stable at any cutoff and resonance, cutoff may move per sample.
class Svf {
 public:
  float LowPass(float x, float cutoff, float q = 0.7f) { Step(x, cutoff, q); return _low; }
  float BandPass(float x, float cutoff, float q = 2.0f) { Step(x, cutoff, q); return _band; }
 private:
  void Step(float x, float cutoff, float q) {
    float g = std::tan(kPi * std::min(cutoff, kRate * 0.45f) / kRate);
    float k = 1.0f / q;
    float a1 = 1.0f / (1.0f + g * (g + k)), a2 = g * a1, a3 = g * a2;
    float v3 = x - _ic2;
    float v1 = a1 * _ic1 + a2 * v3;
    float v2 = _ic2 + a2 * _ic1 + a3 * v3;
    _ic1 = 2 * v1 - _ic1;
    _ic2 = 2 * v2 - _ic2;
    _band = v1;
    _low = v2;
  }
  float _ic1 = 0, _ic2 = 0, _band = 0, _low = 0;
};

/// A tone whose frequency glides from f0 to f1 over its length (exponential glide), phase-continuous.
void AddGlide(std::vector<float>& out, int start, float length, float f0, float f1, float amp, float attack,
              bool triangle = false, float decayCurve = 3.0f) {
  int n = Samples(length);
  double phase = 0;
  for (int i = 0; i < n && start + i < static_cast<int>(out.size()); ++i) {
    float t = static_cast<float>(i) / kRate;
    float f = f0 * std::pow(f1 / f0, t / length);
    phase += f / kRate;
    float s = triangle ? Triangle(static_cast<float>(phase)) : std::sin(kTwoPi * static_cast<float>(phase));
    out[static_cast<size_t>(start + i)] += amp * Envelope(t, length, attack, decayCurve) * s;
  }
}

/// A bell-like note: a sine with a quieter, faster-decaying upper partial.
void AddBell(std::vector<float>& out, int start, float length, float f, float amp) {
  AddGlide(out, start, length, f, f, amp, 0.004f, false, 4.0f);
  AddGlide(out, start, length * 0.5f, f * 2.76f, f * 2.76f, amp * 0.18f, 0.002f, false, 5.0f);
}

/// Noise through a band-pass whose centre sweeps from c0 to c1.
void AddNoiseSweep(std::vector<float>& out, int start, float length, float c0, float c1, float amp, float attack,
                   std::uint32_t seed, float q = 2.0f) {
  Noise noise(seed);
  Svf band, soften;
  int n = Samples(length);
  for (int i = 0; i < n && start + i < static_cast<int>(out.size()); ++i) {
    float t = static_cast<float>(i) / kRate;
    float c = c0 * std::pow(c1 / c0, t / length);
    // The low-pass after the band keeps the hiss above the band down: dust, not static.
    float v = soften.LowPass(band.BandPass(noise.Next(), c, q), c * 1.5f);
    out[static_cast<size_t>(start + i)] += amp * Envelope(t, length, attack, 2.0f) * v;
  }
}

/// Scales so the loudest sample sits at `peak`; soft sounds stay well away from clipping.
void Normalize(std::vector<float>& s, float peak) {
  float m = 0;
  for (float v : s) m = std::max(m, std::fabs(v));
  if (m <= 0) return;
  float g = peak / m;
  for (float& v : s) v *= g;
}

/// A clip of `seconds` whose samples `fill` writes and that are then normalised to `peak`, made when first
/// needed (or ahead, on a worker): nothing is synthesised at start-up, or ever on a run without sound.
AudioClipPtr Later(const char* name, float seconds, float peak, void (*fill)(std::vector<float>&)) {
  const std::size_t count = static_cast<std::size_t>(Samples(seconds));
  return std::make_shared<AudioClip>(name, count, [count, peak, fill] {
    std::vector<float> s(count);
    fill(s);
    Normalize(s, peak);
    return s;
  });
}

float Midi(int note) { return 440.0f * std::pow(2.0f, (note - 69) / 12.0f); }

}  // namespace

AudioClipPtr SynthClips::Appear() {
  return Later("appear", 0.45f, 0.55f, [](std::vector<float>& s) {
    AddGlide(s, 0, 0.45f, 330, 880, 0.5f, 0.06f);
    AddGlide(s, 0, 0.45f, 495, 1320, 0.2f, 0.09f);
    AddNoiseSweep(s, 0, 0.4f, 2000, 6000, 0.15f, 0.1f, 11u, 4.0f);
  });
}

AudioClipPtr SynthClips::Die() {
  return Later("die", 0.6f, 0.6f, [](std::vector<float>& s) {
    AddGlide(s, 0, 0.5f, 520, 110, 0.5f, 0.005f, true, 2.0f);
    AddNoiseSweep(s, Samples(0.03f), 0.57f, 3000, 400, 0.6f, 0.02f, 23u, 1.2f);
  });
}

AudioClipPtr SynthClips::Goal() {
  return Later("goal", 1.1f, 0.6f, [](std::vector<float>& s) {
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) AddBell(s, Samples(0.09f * i), 1.1f - 0.09f * i, Midi(notes[i]), i == 3 ? 0.45f : 0.35f);
  });
}

AudioClipPtr SynthClips::Jump() {
  return Later("jump", 0.16f, 0.55f, [](std::vector<float>& s) {
    AddGlide(s, 0, 0.16f, 240, 620, 0.6f, 0.008f, false, 2.0f);
    AddGlide(s, 0, 0.16f, 480, 1240, 0.12f, 0.008f, true, 2.5f);
  });
}

AudioClipPtr SynthClips::Portal() {
  return Later("portal", 0.8f, 0.5f, [](std::vector<float>& s) {
    AddNoiseSweep(s, 0, 0.8f, 300, 3500, 0.8f, 0.25f, 37u, 3.0f);
    // A slow wobble under the whoosh gives the swirl.
    int n = Samples(0.8f);
    double phase = 0;
    for (int i = 0; i < n; ++i) {
      float t = static_cast<float>(i) / kRate;
      float f = 180 + 60 * std::sin(kTwoPi * 6 * t);
      phase += f / kRate;
      s[static_cast<size_t>(i)] += 0.25f * Envelope(t, 0.8f, 0.3f, 2.0f) * std::sin(kTwoPi * static_cast<float>(phase));
    }
  });
}

AudioClipPtr SynthClips::Wall() {
  return Later("wall", 0.14f, 0.5f, [](std::vector<float>& s) {
    AddGlide(s, 0, 0.14f, 150, 70, 0.8f, 0.008f, false, 4.0f);
    Noise noise(41u);
    Svf lp;
    for (int i = 0; i < Samples(0.04f); ++i) {
      float t = static_cast<float>(i) / kRate;
      s[static_cast<size_t>(i)] += 0.3f * Envelope(t, 0.04f, 0.004f, 3.0f) * lp.LowPass(noise.Next(), 700);
    }
  });
}

AudioClipPtr SynthClips::Gravity() {
  return Later("gravity", 0.38f, 0.5f, [](std::vector<float>& s) {
    int n = Samples(0.38f);
    double phase = 0;
    for (int i = 0; i < n; ++i) {
      float t = static_cast<float>(i) / kRate;
      // Bends down then back up, with vibrato: the world tilts.
      float bend = std::cos(kTwoPi * t / 0.38f);
      float f = 440 + 160 * bend + 18 * std::sin(kTwoPi * 14 * t);
      phase += f / kRate;
      float env = Envelope(t, 0.38f, 0.03f, 1.5f);
      s[static_cast<size_t>(i)] = env * (0.6f * std::sin(kTwoPi * static_cast<float>(phase)) +
                                         0.2f * Triangle(static_cast<float>(phase * 0.5)));
    }
  });
}

AudioClipPtr SynthClips::Click() {
  return Later("click", 0.05f, 0.45f, [](std::vector<float>& s) {
    AddGlide(s, 0, 0.05f, 1400, 1100, 0.6f, 0.002f, false, 3.0f);
  });
}

AudioClipPtr SynthClips::OpenDoor() {
  return Later("open_door", 0.65f, 0.55f, [](std::vector<float>& s) {
    AddGlide(s, 0, 0.3f, Midi(55), Midi(55), 0.4f, 0.02f, true, 2.0f);
    AddGlide(s, Samples(0.22f), 0.43f, Midi(60), Midi(60), 0.45f, 0.02f, true, 2.5f);
    AddNoiseSweep(s, 0, 0.65f, 120, 240, 0.5f, 0.1f, 53u, 1.5f);
  });
}

AudioClipPtr SynthClips::GetKey() {
  return Later("get_key", 0.42f, 0.5f, [](std::vector<float>& s) {
    AddBell(s, 0, 0.3f, Midi(88), 0.4f);
    AddBell(s, Samples(0.08f), 0.34f, Midi(95), 0.4f);
  });
}

AudioClipPtr SynthClips::Music() {
  // 16 bars of slow ambience: A minor - F - C - G pads with a sparse pluck line. Every note is rendered
  // circularly (its tail wraps to the start), so the loop seam is as smooth as any other instant.
  constexpr float kBeat = 0.75f;  // 80 beats a minute
  constexpr int kBeatsPerChord = 8;
  return Later("music", kBeat * kBeatsPerChord * 4, 0.45f, [](std::vector<float>& s) {
    const int chords[4][3] = {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}};
    const int total = static_cast<int>(s.size());
    auto addWrapped = [&](int start, float length, float f, float amp, float attack, bool tri, float curve) {
      int n = Samples(length);
      for (int i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        float ph = f * t;
        float v = tri ? Triangle(ph) : std::sin(kTwoPi * ph);
        s[static_cast<size_t>((start + i) % total)] += amp * Envelope(t, length, attack, curve) * v;
      }
    };

    for (int c = 0; c < 4; ++c) {
      int start = Samples(kBeat * kBeatsPerChord * c);
      float len = kBeat * kBeatsPerChord + 1.5f;  // pads overlap the next chord
      for (int k = 0; k < 3; ++k) {
        float f = Midi(chords[c][k]);
        addWrapped(start, len, f, 0.12f, 1.8f, false, 1.4f);
        addWrapped(start, len, f * 1.003f, 0.06f, 2.2f, true, 1.4f);  // slight detune breathes
      }
      addWrapped(start, len, Midi(chords[c][0] - 12), 0.16f, 1.5f, false, 1.2f);
      const int pattern[] = {0, 2, 1, 2, 0, 1, 2, 1};
      for (int b = 0; b < kBeatsPerChord; ++b) {
        if (b % 2 == 1 && c % 2 == 0) continue;
        int note = chords[c][pattern[b]] + 12;
        addWrapped(start + Samples(kBeat * b), 1.2f, Midi(note), 0.07f, 0.01f, false, 4.0f);
      }
    }
    // A quiet filtered-noise breath; its overrun crossfades into the head so the seam joins adjacent samples.
    const int fade = Samples(0.5f);
    Noise noise(97u);
    Svf lp;
    std::vector<float> breath(static_cast<size_t>(total + fade));
    for (float& v : breath) v = lp.LowPass(noise.Next(), 500, 0.5f);
    for (int i = 0; i < total; ++i) {
      float v = breath[static_cast<size_t>(i)];
      if (i < fade) {
        float w = static_cast<float>(i) / fade;
        v = w * v + (1 - w) * breath[static_cast<size_t>(total + i)];
      }
      s[static_cast<size_t>(i)] += 0.02f * v;
    }
  });
}

std::vector<SynthClips::Named> SynthClips::AllEffects() {
  return {{"appear", Appear()}, {"die", Die()},         {"goal", Goal()},   {"jump", Jump()},
          {"portal", Portal()}, {"wall", Wall()},       {"gravity", Gravity()}, {"click", Click()},
          {"open_door", OpenDoor()}, {"get_key", GetKey()}};
}

}  // namespace umb
