/*
 * Plays one effect through the real SDL mixer with the disk driver, then looks for its sound in
 * the file that the driver wrote. The driver is chosen by environment variables, which must be set
 * before Open. Both ways out set the driver back to dummy for later tests.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/audio/audio_player.h"
#include "platform/audio/synth_clips.h"

namespace umb {
namespace {

/// Real mixer output through SDL's disk driver: the clip is converted, mixed and written to a file.
TEST(MixerOutput, ClipsReachTheDeviceAndFinish) {
  // The process id keeps runs that go on at the same time from sharing a file.
  auto file = std::filesystem::temp_directory_path() / ("umb-disk-audio-" + std::to_string(::getpid()) + ".raw");
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  ::setenv("SDL_DISKAUDIODELAY", "1", 1);
  AudioDevice& dev = AudioDevice::Instance();
  if (!dev.Open(false)) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    GTEST_SKIP() << "no disk audio driver: " << dev.nullReason();
  }
  {
    // The player lives in an inner block, so it is gone before channels are checked and the device
    // is closed.
    EffectPlayer p;
    p.setClip(SynthClips::Jump());
    p.Play();
    EXPECT_TRUE(p.isPlaying());
    p.Pause();
    EXPECT_FALSE(p.isPlaying());
    EXPECT_TRUE(p.isPaused());
    p.UnPause();
    EXPECT_TRUE(p.isPlaying());
    // The end comes from the running device, so the test polls, with a limit of five seconds
    // against hanging.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (p.isPlaying() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(p.isPlaying());
  }
  // Channels of gone players are reused, so scenes that come and go do not grow the mixer.
  int a = dev.AllocateChannel();
  dev.ReleaseChannel(a, dev.generation());
  EXPECT_EQ(dev.AllocateChannel(), a);
  // Closed before the file is read, so that the driver has finished writing.
  dev.Close();
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_TRUE(dev.isNull());

  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(file);
  int loud = 0;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    std::int16_t v;
    std::memcpy(&v, &bytes[i], 2);
    loud += std::abs(v) > 1000;
  }
  EXPECT_GT(loud, 1000) << "the effect never reached the output (" << bytes.size() << " bytes)";
}

}  // namespace
}  // namespace umb
