/*
 * Tests the players on the null device, where playing time moves on only through dev.Update, so
 * each test steps the clock by hand and needs no waiting. The device is a single instance shared
 * by all tests here.
 */
#include "platform/audio/audio_player.h"

#include <gtest/gtest.h>

#include "platform/audio/audio_device.h"

namespace umb {
namespace {

// The sample count is the length times the rate, so Tone(0.5f) lasts half a second.
AudioClipPtr Tone(float seconds) {
  auto n = static_cast<size_t>(seconds * AudioClip::kSampleRate);
  return std::make_shared<AudioClip>("tone", std::vector<float>(n, 0.1f));
}

TEST(AudioDevice, DummyDriverAndHeadlessGiveTheNullDevice) {
  AudioDevice& dev = AudioDevice::Instance();
  EXPECT_FALSE(dev.Open(true));
  EXPECT_TRUE(dev.isNull());
  EXPECT_EQ(dev.nullReason(), "headless");
  // Tests run with SDL_AUDIODRIVER=dummy: opening for real still ends on the null device.
  EXPECT_FALSE(dev.Open(false));
  EXPECT_TRUE(dev.isNull());
  EXPECT_FALSE(dev.nullReason().empty());
}

TEST(AudioPlayer, EffectStopsWhenItsLengthHasPassed) {
  AudioDevice& dev = AudioDevice::Instance();
  EffectPlayer p;
  EXPECT_FALSE(p.isPlaying());
  p.setClip(Tone(0.5f));
  p.Play();
  EXPECT_TRUE(p.isPlaying());
  dev.Update(0.3f);
  EXPECT_TRUE(p.isPlaying());
  EXPECT_NEAR(p.time(), 0.3f, 1e-4);
  // 0.3 + 0.25 = 0.55 seconds is past the 0.5 of the clip, so the player stops and its time
  // returns to 0.
  dev.Update(0.25f);
  EXPECT_FALSE(p.isPlaying());
  EXPECT_EQ(p.time(), 0.0f);
}

TEST(AudioPlayer, PauseHoldsThePlaceAndResumeGoesOn) {
  AudioDevice& dev = AudioDevice::Instance();
  EffectPlayer p;
  p.setClip(Tone(0.5f));
  p.Play();
  dev.Update(0.2f);
  p.Pause();
  EXPECT_FALSE(p.isPlaying());
  EXPECT_TRUE(p.isPaused());
  dev.Update(10.0f);  // paused time does not count
  EXPECT_TRUE(p.isPaused());
  p.UnPause();
  EXPECT_TRUE(p.isPlaying());
  // 0.2 + 0.25 = 0.45 seconds is still inside the clip; the next 0.1 ends it. Had the ten paused
  // seconds counted, it would have stopped here.
  dev.Update(0.25f);
  EXPECT_TRUE(p.isPlaying());
  dev.Update(0.1f);
  EXPECT_FALSE(p.isPlaying());
}

TEST(AudioPlayer, StopPlayAndUnPauseRules) {
  AudioDevice& dev = AudioDevice::Instance();
  MusicPlayer m;
  m.setClip(Tone(1.0f));
  m.Play();
  // Five full rounds of the one-second clip and half of a sixth.
  dev.Update(5.5f);  // music loops
  EXPECT_TRUE(m.isPlaying());
  EXPECT_NEAR(m.time(), 0.5f, 1e-3);
  m.Stop();
  EXPECT_FALSE(m.isPlaying());
  m.UnPause();  // a stopped player stays stopped
  EXPECT_FALSE(m.isPlaying());
  m.Pause();  // pausing a stopped player does nothing
  EXPECT_FALSE(m.isPaused());
  m.Play();
  dev.Update(0.2f);
  m.Play();  // play restarts from the beginning
  EXPECT_NEAR(m.time(), 0.0f, 1e-6);
}

TEST(AudioPlayer, NoClipPlaysNothingAndNewClipStopsTheOld) {
  EffectPlayer p;
  p.Play();
  EXPECT_FALSE(p.isPlaying());
  EXPECT_EQ(p.clip(), nullptr);
  p.setClip(Tone(1.0f));
  p.Play();
  p.setClip(Tone(1.0f));
  EXPECT_FALSE(p.isPlaying());
}

}  // namespace
}  // namespace umb
