#include "platform/audio/synth_clips.h"
#include "platform/audio/audio_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace umb {
namespace {

float Peak(const std::vector<float>& s) {
  float m = 0;
  for (float v : s) m = std::max(m, std::fabs(v));
  return m;
}

/// Coarse spectral fingerprint: energy in log-spaced bands (Goertzel), normalised to unit length.
std::vector<double> BandProfile(const std::vector<float>& s) {
  std::vector<double> bands;
  for (double f = 80; f < 12000; f *= 1.5) {
    double w = 2 * M_PI * f / AudioClip::kSampleRate, c = 2 * std::cos(w), s1 = 0, s2 = 0;
    for (float x : s) { double s0 = x + c * s1 - s2; s2 = s1; s1 = s0; }
    bands.push_back(std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - c * s1 * s2)) / s.size());
  }
  double norm = 0;
  for (double b : bands) norm += b * b;
  for (double& b : bands) b /= std::sqrt(norm);
  return bands;
}

TEST(SynthClips, EffectsAreShortSoftAndUnclipped) {
  auto effects = SynthClips::AllEffects();
  ASSERT_EQ(effects.size(), 10u);
  for (auto& e : effects) {
    SCOPED_TRACE(e.name);
    ASSERT_TRUE(e.clip);
    EXPECT_GT(e.clip->samples().size(), 1000u);
    EXPECT_LE(e.clip->length(), 1.5f);
    float peak = Peak(e.clip->samples());
    EXPECT_GT(peak, 0.2f);
    EXPECT_LT(peak, 0.9f);
    // No burst: a lone spike (an unstable filter, a bad envelope) stands far above the clip's loudness.
    double sum = 0;
    for (float v : e.clip->samples()) sum += v * v;
    double rms = std::sqrt(sum / e.clip->samples().size());
    EXPECT_LT(peak / rms, 10.0);
    // Both edges fade: no click at the start or the end of an effect.
    EXPECT_LT(std::fabs(e.clip->samples().front()), 0.02f);
    EXPECT_LT(std::fabs(e.clip->samples().back()), 0.02f);
  }
}

TEST(SynthClips, EffectsAreDistinct) {
  auto effects = SynthClips::AllEffects();
  for (size_t i = 0; i < effects.size(); ++i) {
    for (size_t j = i + 1; j < effects.size(); ++j) {
      auto a = BandProfile(effects[i].clip->samples()), b = BandProfile(effects[j].clip->samples());
      double dot = 0;
      for (size_t k = 0; k < a.size(); ++k) dot += a[k] * b[k];
      float la = effects[i].clip->length(), lb = effects[j].clip->length();
      bool differentLength = std::fabs(la - lb) > 0.2f * std::max(la, lb);
      EXPECT_TRUE(dot < 0.9 || differentLength)
          << effects[i].name << " vs " << effects[j].name << " similarity " << dot;
    }
  }
}

TEST(SynthClips, SameSamplesEveryTime) {
  EXPECT_EQ(SynthClips::Die()->samples(), SynthClips::Die()->samples());
}

TEST(SynthClips, MusicLoopsWithoutAClick) {
  auto music = SynthClips::Music();
  const auto& s = music->samples();
  ASSERT_GT(music->length(), 10.0f);
  EXPECT_LT(Peak(s), 0.9f);
  // The step across the seam and the change of slope there must look like any other instant of the track.
  double maxStep = 0, maxCurve = 0;
  for (size_t i = 2; i < s.size(); ++i) {
    maxStep = std::max(maxStep, (double)std::fabs(s[i] - s[i - 1]));
    maxCurve = std::max(maxCurve, (double)std::fabs(s[i] - 2 * s[i - 1] + s[i - 2]));
  }
  size_t n = s.size();
  double seamStep = std::fabs(s[0] - s[n - 1]);
  double seamCurve = std::max(std::fabs(s[0] - 2 * s[n - 1] + s[n - 2]), std::fabs(s[1] - 2 * s[0] + s[n - 1]));
  EXPECT_LE(seamStep, maxStep);
  EXPECT_LE(seamCurve, maxCurve);
  // And the music is not silent at the seam (a fade to silence would be a gap, not a loop).
  double rms = 0;
  for (size_t i = n - 4410; i < n; ++i) rms += s[i] * s[i];
  EXPECT_GT(std::sqrt(rms / 4410), 0.01);
}

}  // namespace
}  // namespace umb

namespace umb {
namespace {

// Synthesis is off the start-up path: a clip knows its length at once, plays on the null device without ever
// being made, and gives the same samples whether made on demand or ahead on a worker.
TEST(SynthClips, MusicIsMadeOnlyWhenNeededAndTheSameEitherWay) {
  auto music = SynthClips::Music();
  EXPECT_FALSE(music->ready());
  EXPECT_NEAR(music->length(), 24.0f, 0.01f);
  AudioPlayer player(true);
  player.setClip(music);
  player.Play();
  EXPECT_TRUE(player.isPlaying());
  EXPECT_FALSE(music->ready()) << "the null device needs no samples";

  auto ahead = SynthClips::Music();
  ahead->Prepare();
  const auto& onDemand = music->samples();
  EXPECT_TRUE(music->ready());
  EXPECT_EQ(onDemand.size(), music->sampleCount());
  EXPECT_EQ(ahead->samples(), onDemand);
  EXPECT_TRUE(ahead->ready());
}

}  // namespace
}  // namespace umb
