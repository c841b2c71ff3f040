/*
 * Checks the component that turns a button's click event into an effect played by AudioManager.
 * The tests invoke onClick directly, without a touch, and read the clip that lands on player 1,
 * the first effect player. Enabling and disabling the component adds and removes its listener,
 * which the listener count shows.
 */
#include "ui/audio/button_sound.h"

#include <gtest/gtest.h>

#include "persistence/user_default.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/ui/button.h"
#include "platform_files/temp_dir.h"
#include "ui/audio/audio_manager.h"

namespace umb {
namespace {

class ButtonSoundTest : public ::testing::Test {
 protected:
  // The manager comes last because it reads the stored sound switch when it is created.
  void SetUp() override {
    Engine::Instance().ResetWorld();
    ASSERT_TRUE(UserDefault::OpenIn(_dir.path()));
    AudioManager::CreateDefault();
  }
  void TearDown() override {
    Engine::Instance().ResetWorld();
    UserDefault::Close();
  }
  static AudioSource& Effect() { return *AudioManager::Instance()->audioSources().at(1); }

  test::TempDir _dir;
};

TEST_F(ButtonSoundTest, PlaysItsSoundOnEveryClickWhileEnabled) {
  GameObject* go = GameObject::Create("button");
  auto* button = go->AddComponent<Button>();
  auto* sound = go->AddComponent<ButtonSound>();
  sound->_sound = SoundType::GET_KEY;
  button->onClick.Invoke();
  ASSERT_TRUE(Effect().clip());
  EXPECT_EQ(Effect().clip()->name(), "get_key");
  EXPECT_TRUE(Effect().isPlaying());

  // Stopped by hand, since the first click's sound could otherwise still be playing and spoil the
  // check after the second click.
  Effect().Stop();
  sound->setEnabled(false);
  EXPECT_EQ(button->onClick.ListenerCount(), 0u);
  button->onClick.Invoke();
  EXPECT_FALSE(Effect().isPlaying());

  sound->setEnabled(true);  // listening again, once
  EXPECT_EQ(button->onClick.ListenerCount(), 1u);
}

TEST_F(ButtonSoundTest, DefaultIsTheClickAndABareObjectIsHarmless) {
  GameObject* go = GameObject::Create("button");
  auto* button = go->AddComponent<Button>();
  go->AddComponent<ButtonSound>();
  button->onClick.Invoke();
  EXPECT_EQ(Effect().clip()->name(), "click");

  // Without a Button there is no event to listen to, so both adding the component and tearing it
  // down have to cope with that.
  GameObject* bare = GameObject::Create("no button");
  bare->AddComponent<ButtonSound>();
  Destroy(go);
  Destroy(bare);
  World::Instance().FlushDestroyed();
}

}  // namespace
}  // namespace umb
