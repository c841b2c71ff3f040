/*
 * Drives the static calls of AudioManager and checks what they leave in the audio players, the
 * stored sound switch and the world. Player 0 carries the music, while players 1 and 2 share the
 * effects. The tests move playback on by updating the audio device themselves, so clip ends do not
 * hang on the clock. The store has to be open before a manager is created, because a new manager
 * follows the stored switch when it decides whether to start the music. The last tests check which
 * object owns the shared instance as scenes unload and objects are destroyed.
 */
#include "ui/audio/audio_manager.h"

#include <gtest/gtest.h>

#include "persistence/user_default.h"
#include "platform/audio/audio_device.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform_files/temp_dir.h"
#include "ui/audio/background_music_controller.h"

namespace umb {
namespace {

class AudioManagerTest : public ::testing::Test {
 protected:
  // The reset drops a manager left by an earlier test, and the store opens in this test's own
  // directory, so a switch saved elsewhere cannot decide whether music starts here.
  void SetUp() override {
    Engine::Instance().ResetWorld();
    ASSERT_TRUE(UserDefault::OpenIn(_dir.path()));
  }
  // The world goes first, so the manager and its players are gone before the store closes.
  void TearDown() override {
    Engine::Instance().ResetWorld();
    UserDefault::Close();
  }
  static void Wait(float seconds) { AudioDevice::Instance().Update(seconds); }
  // Needs a live manager, so call it only after CreateDefault; an index past the last player
  // throws from at().
  static AudioSource& Player(int i) { return *AudioManager::Instance()->audioSources().at(static_cast<size_t>(i)); }
  static std::string ClipName(int i) { return Player(i).clip() ? Player(i).clip()->name() : "<none>"; }

  test::TempDir _dir;
};

TEST_F(AudioManagerTest, WithNoStoredValueSoundIsOnAndTheMusicStarts) {
  EXPECT_TRUE(AudioManager::getHasSound());
  AudioManager::CreateDefault();
  ASSERT_NE(AudioManager::Instance(), nullptr);
  ASSERT_EQ(AudioManager::Instance()->audioSources().size(), 3u);
  EXPECT_TRUE(Player(0).isPlaying());
  EXPECT_EQ(ClipName(0), "music");
  Wait(60);  // the music loops
  EXPECT_TRUE(Player(0).isPlaying());
  EXPECT_FALSE(AudioManager::isMusicPaused());
}

TEST_F(AudioManagerTest, ThreeQuickEffectsUsePlayerOneThenReplaceOnPlayerTwo) {
  AudioManager::CreateDefault();
  AudioManager::playSound(SoundType::GOAL);  // about a second long
  EXPECT_EQ(ClipName(1), "goal");
  AudioManager::playSound(SoundType::JUMP);
  EXPECT_EQ(ClipName(2), "jump");
  Wait(0.05f);
  // Both effect players are still busy after 0.05 s. The new effect replaces the jump on player 2
  // and leaves the longer goal sound on player 1 uncut.
  AudioManager::playSound(SoundType::CLICK);
  EXPECT_EQ(ClipName(1), "goal");
  EXPECT_EQ(ClipName(2), "click");
  EXPECT_TRUE(Player(1).isPlaying());
  EXPECT_TRUE(Player(2).isPlaying());
  // Once player 1 has finished, it takes the next effect again.
  Wait(1.2f);
  AudioManager::playSound(SoundType::WALL);
  EXPECT_EQ(ClipName(1), "wall");
  EXPECT_TRUE(Player(1).isPlaying());
}

TEST_F(AudioManagerTest, TypeWithoutSoundObjectStartsThePlayerWithNoClip) {
  GameObject* go = AudioManager::CreateDefault();
  auto& list = go->GetComponent<AudioManager>()->soundList;
  // The manager now has no entry for PORTAL. DIE occupies player 1, so the PORTAL request lands on
  // player 2, which ends up with a null clip and silent.
  std::erase_if(list, [](const SoundObject& s) { return s.GetType() == SoundType::PORTAL; });
  AudioManager::playSound(SoundType::DIE);
  AudioManager::playSound(SoundType::PORTAL);
  EXPECT_EQ(ClipName(1), "die");
  EXPECT_EQ(Player(2).clip(), nullptr);
  EXPECT_FALSE(Player(2).isPlaying());
}

TEST_F(AudioManagerTest, SwitchingOffStopsEverythingAndIsStored) {
  AudioManager::CreateDefault();
  AudioManager::playSound(SoundType::GOAL);
  AudioManager::turnOffSound();
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Player(i).isPlaying()) << i;
  AudioManager::playSound(SoundType::DIE);
  EXPECT_FALSE(Player(1).isPlaying());
  // Starting the music by hand must not get round the switch either.
  AudioManager::StartBGM();
  EXPECT_FALSE(Player(0).isPlaying());
  EXPECT_FALSE(AudioManager::isMusicPaused());  // silent music with the switch off is not "paused"
  // The switch is flushed: a fresh open of the store reads it.
  UserDefault::Close();
  ASSERT_TRUE(UserDefault::OpenIn(_dir.path()));
  // The fallback of -1 tells a missing key apart from a stored 0.
  EXPECT_EQ(UserDefault::GetInt(AudioManager::KEY_SOUND, -1, false), 0);
  EXPECT_FALSE(AudioManager::getHasSound());
}

TEST_F(AudioManagerTest, SwitchingOnRestartsStoppedMusicFromTheStart) {
  AudioManager::CreateDefault();
  Wait(3);
  AudioManager::turnOffSound();
  Wait(1);
  AudioManager::turnOnSound();
  EXPECT_TRUE(Player(0).isPlaying());
  // Three seconds had played before the switch went off, so a position of 0 shows a restart and
  // not a resume.
  EXPECT_NEAR(Player(0).player().time(), 0, 1e-6);
  EXPECT_EQ(UserDefault::GetInt(AudioManager::KEY_SOUND, -1, false), 1);
}

TEST_F(AudioManagerTest, PauseAndResumeKeepThePlace) {
  AudioManager::CreateDefault();
  Wait(2);
  AudioManager::pauseBackgroundMusic();
  EXPECT_FALSE(Player(0).isPlaying());
  EXPECT_TRUE(AudioManager::isMusicPaused());
  // Five seconds pass while paused, yet the position must still read 2 afterwards, not 7.
  Wait(5);
  AudioManager::resumeBackgroundMusic();
  EXPECT_TRUE(Player(0).isPlaying());
  EXPECT_NEAR(Player(0).player().time(), 2, 1e-3);
  // A stopped track is not resumed, only started.
  AudioManager::StopBGM();
  AudioManager::resumeBackgroundMusic();
  EXPECT_FALSE(Player(0).isPlaying());
  AudioManager::StartBGM();
  EXPECT_TRUE(Player(0).isPlaying());
}

TEST_F(AudioManagerTest, WithoutAManagerNothingHappensButTheSwitchStillReads) {
  EXPECT_EQ(AudioManager::Instance(), nullptr);
  AudioManager::playSound(SoundType::CLICK);
  // With no manager this writes nothing, so the key stays absent, whereas setHasSound below stores
  // the value by itself.
  AudioManager::turnOffSound();
  EXPECT_TRUE(AudioManager::isMusicPaused());
  EXPECT_FALSE(UserDefault::Store().HasKey(AudioManager::KEY_SOUND));
  AudioManager::setHasSound(false);
  EXPECT_FALSE(AudioManager::getHasSound());
  UserDefault::SetInt(AudioManager::KEY_SOUND, 7, false);  // anything but 1 is off
  EXPECT_FALSE(AudioManager::getHasSound());
}

TEST_F(AudioManagerTest, StoredOffKeepsANewManagerSilent) {
  AudioManager::setHasSound(false);
  AudioManager::CreateDefault();
  EXPECT_FALSE(Player(0).isPlaying());
}

TEST_F(AudioManagerTest, OneManagerSurvivesSceneChangesAndASecondStaysIdle) {
  // Held as a Ref so that IsAlive can be asked after the scene has gone. FlushDestroyed follows
  // each unload or Destroy so that pending removals are carried out before the checks.
  Ref<GameObject> first = AudioManager::CreateDefault();
  AudioManager* live = AudioManager::Instance();
  World::Instance().UnloadScene();
  World::Instance().FlushDestroyed();
  ASSERT_TRUE(IsAlive(first));
  EXPECT_EQ(AudioManager::Instance(), live);

  // A second manager must neither take over the instance nor start its own music, and destroying
  // it must leave the first one registered. The instance becomes null once the first is destroyed.
  GameObject* second = AudioManager::CreateDefault();
  EXPECT_EQ(AudioManager::Instance(), live);
  EXPECT_FALSE(second->GetComponent<AudioSource>()->isPlaying());
  Destroy(second);
  World::Instance().FlushDestroyed();
  EXPECT_EQ(AudioManager::Instance(), live);

  Destroy(first);
  World::Instance().FlushDestroyed();
  EXPECT_EQ(AudioManager::Instance(), nullptr);
}

TEST_F(AudioManagerTest, BackgroundMusicControllerIsKeptAcrossScenes) {
  Ref<GameObject> go = GameObject::Create("bgm");
  auto* c = go->AddComponent<BackgroundMusicController>();
  EXPECT_EQ(BackgroundMusicController::instance(), c);
  World::Instance().UnloadScene();
  World::Instance().FlushDestroyed();
  EXPECT_TRUE(IsAlive(go));
  Destroy(go);
  World::Instance().FlushDestroyed();
  EXPECT_EQ(BackgroundMusicController::instance(), nullptr);
}

}  // namespace
}  // namespace umb
