#include <cmath>
#include <functional>

#include "objects_fixture.h"
#include "platform/render/sprite_renderer.h"
#include "play/objects/gravity_button_controller.h"
#include "play/objects/gravity_changer.h"
#include "play/objects/gravity_changer_object.h"
#include "play/objects/door.h"
#include "play/objects/gravity_disabler.h"
#include "play/objects/key.h"
#include "play/player_data.h"
#include "play/scene_object_manager.h"

namespace umb {
namespace {

class GravityTest : public ObjectsTest {
 protected:
  /// The timer as the level loader adds it: disabled, with its period and the player; the marker connected.
  GravityChanger* AddTimer(float period) {
    GameObject* host = GameObject::Create("MapLoader");
    auto* timer = host->AddComponent<GravityChanger>();
    timer->changeTime = period;
    timer->currentTime = period;
    timer->SetPlayer(player);
    timer->setEnabled(false);
    marker = Make(ObjectTemplatePaths::GravityChanger, {2, 2, 0})->GetComponent<GravityChangerObject>();
    marker->SetGravity(timer, player);
    return timer;
  }
  bool BlueShown() const { return marker->_glowBlue->gameObject()->activeSelf(); }
  bool RedShown() const { return marker->_glowRed->gameObject()->activeSelf(); }
  float G() const { return player->getGravityScale(); }

  GravityChangerObject* marker = nullptr;
};

TEST_F(GravityTest, TimerWaitsForThePanFreezesAtTimeScaleZeroAndFlipsEachPeriod) {
  Wall({0, -0.5f}, {20, 1});
  SpawnPlayer({0, 0.3f, 0});
  GravityChanger* timer = AddTimer(0.5f);
  std::vector<std::pair<float, float>> progress;
  timer->SetOnGravityUpdateCallback([&](float left, float g) { progress.push_back({left, g}); });
  GameObject::Create("Disabler")->AddComponent<GravityDisabler>();
  EXPECT_TRUE(BlueShown());
  EXPECT_FALSE(RedShown());
  Step(100);  // two seconds before the pan has finished
  EXPECT_EQ(G(), 1);
  EXPECT_TRUE(progress.empty());
  PlayEvents::cameraDone().Invoke();  // the pan ends: the disabler releases the timer
  Step(24);
  EXPECT_EQ(G(), 1);
  ASSERT_FALSE(progress.empty());
  EXPECT_NEAR(progress.back().first, (0.5f - 24 * 0.02f) / 0.5f, 1e-3f);
  Step(2);
  EXPECT_EQ(G(), -1);
  EXPECT_TRUE(RedShown());
  EXPECT_FALSE(BlueShown());
  Time::setTimeScale(0);
  float left = timer->currentTime;
  for (int i = 0; i < 100; ++i) Engine::Instance().Step(1.0f / 60);
  EXPECT_FLOAT_EQ(timer->currentTime, left);
  EXPECT_EQ(G(), -1);
  Time::setTimeScale(1);
  SceneObjectManager::Instance()->DoReset();  // respawn: gravity back to normal, timer refilled
  EXPECT_EQ(G(), 1);
  EXPECT_FLOAT_EQ(timer->currentTime, 0.5f);
  EXPECT_TRUE(BlueShown());
  EXPECT_FLOAT_EQ(progress.back().first, 1.0f);
}

TEST_F(GravityTest, ButtonFlipsOnceSlidesAwayAndComesBackExactlyOnReset) {
  SpawnPlayer({0, 3, 0});
  player->physicsBody->setGravityScale(0);
  player->physicsBody->setSimulated(false);  // the player is only the one who touches here
  GameObject* b = Make(ObjectTemplatePaths::GravityButton, {1.3f, 0.7f, 0}, 90);  // a quarter turn: slides right
  auto* button = b->GetComponent<GravityButtonController>();
  Step();
  EXPECT_EQ(button->hideDirection, HideDirection::Right);
  player->physicsBody->setGravityScale(1);
  Collider2D* touch = player->playerCollider;
  button->OnTriggerEnter2D(touch);
  EXPECT_EQ(G(), -1);
  EXPECT_TRUE(button->IsDone());
  button->OnTriggerEnter2D(touch);  // a second contact while it slides does nothing
  EXPECT_EQ(G(), -1);
  Step(30);
  EXPECT_NEAR(b->transform()->position().x, 1.3f + 0.3f, 1e-3f);  // 0.5 units per second
  SceneObjectManager::Instance()->DoReset();
  EXPECT_EQ(b->transform()->position(), (Vec3{1.3f, 0.7f, 0}));
  EXPECT_TRUE(button->IsDone());  // done stays set
  button->OnTriggerEnter2D(touch);  // touching it again flips again
  EXPECT_EQ(G(), 1);
  Step(200);
  EXPECT_NEAR(b->transform()->position().x, 1.3f + 0.64f, 1e-3f);  // stops after moveDistance
}

TEST_F(GravityTest, ButtonSlideDirectionFollowsTurnAndMirror) {
  struct Case { float deg; float sy; HideDirection dir; };
  const Case cases[] = {{0, 1, HideDirection::Down},   {90, 1, HideDirection::Right}, {180, 1, HideDirection::Up},
                        {270, 1, HideDirection::Left}, {-90, 1, HideDirection::Left}, {0, -1, HideDirection::Up},
                        {44, 1, HideDirection::Down},  {46, 1, HideDirection::Right}};
  for (const Case& c : cases) EXPECT_EQ(GravityButtonController::DirectionFor(c.deg, c.sy), c.dir) << c.deg << " " << c.sy;
}

TEST_F(GravityTest, CheckpointLocksOnlyAPressedButton) {
  SpawnPlayer({0, 3, 0});
  auto* pressed = Make(ObjectTemplatePaths::GravityButton, {1, 1, 0})->GetComponent<GravityButtonController>();
  auto* untouched = Make(ObjectTemplatePaths::GravityButton, {3, 1, 0})->GetComponent<GravityButtonController>();
  Step();
  pressed->OnTriggerEnter2D(player->playerCollider);
  pressed->OnCheckpointTaken();
  untouched->OnCheckpointTaken();
  EXPECT_TRUE(pressed->IsResetLocked());
  EXPECT_FALSE(untouched->IsResetLocked());
  Step(20);
  Vec3 slid = pressed->transform()->position();
  SceneObjectManager::Instance()->DoReset();
  EXPECT_EQ(pressed->transform()->position(), slid);
}

// The timer keeps its beat while something holds the character's gravity at 0. The flip must come out with the
// character: its gravity turned, and its picture turned at its true size (a teleport shrinks the picture while it
// waits; taking that shrunk size for the true one left the character squashed for the rest of the level).
TEST_F(GravityTest, AFlipWhileGravityIsHeldAppliesWhenItComesBack) {
  enum class Hold { Shrinking, Gap, RespawnWait };
  const std::vector<std::pair<Hold, const char*>> cases = {
      {Hold::Shrinking, "a teleport's shrinking"},
      {Hold::Gap, "the gap before reappearing"},
      {Hold::RespawnWait, "the wait after a respawn"},
  };
  for (const auto& [hold, during] : cases) {
    SetUp();
    Wall({0, -0.5f}, {20, 1});
    SpawnPlayer({0, 0.3f, 0});
    GravityChanger* timer = AddTimer(100);
    timer->setEnabled(true);
    Step();
    if (hold == Hold::RespawnWait) {
      PlayerData data;
      data.position = {1, 0.3f, 0};
      player->respawnWithData(data);
    } else {
      player->HitPortalToPosition(PlayerPos(), {4, 0.3f, 0});
    }
    auto holding = [&] {
      switch (hold) {
        case Hold::Shrinking: return std::fabs(player->transform()->localScale().y) < 0.4f;
        case Hold::Gap: return player->isDead && !player->isPortaling;
        case Hold::RespawnWait: return G() == 0;
      }
      return false;
    };
    ASSERT_TRUE(StepUntil(holding)) << during;
    ASSERT_EQ(G(), 0) << during;
    timer->currentTime = 1e-4f;  // the flip falls in this frame
    Step();
    EXPECT_TRUE(RedShown()) << during << ": the marker shows the coming gravity";
    ASSERT_TRUE(StepUntil([&] { return !player->isDead && !player->isPortaling && G() != 0; })) << during;
    EXPECT_EQ(G(), -1) << during;
    EXPECT_EQ(player->transform()->localScale().y, -1.0f) << during;
    EXPECT_EQ(std::fabs(player->transform()->localScale().x), 1.0f) << during;
    timer->currentTime = 1e-4f;  // and the next flip brings both back together
    Step();
    EXPECT_EQ(G(), 1) << during;
    EXPECT_EQ(player->transform()->localScale().y, 1.0f) << during;
    TearDown();
  }
}

// A door opening parks the character (no gravity, no simulation) for its whole slide; a flip in that time used to
// turn the picture only, leaving it upside down against its gravity for every later flip.
TEST_F(GravityTest, AFlipDuringADoorOpeningTurnsGravityAndPictureTogether) {
  Wall({0, -0.5f}, {20, 1});
  GameObject* door = Make(ObjectTemplatePaths::Door, {3, 0.32f, 0});
  auto* key = Make(ObjectTemplatePaths::Key, {0, 0.3f, 0})->GetComponent<Key>();
  key->LinkDoor(door);
  SpawnPlayer({0, 0.3f, 0});
  GravityChanger* timer = AddTimer(100);
  timer->setEnabled(true);
  ASSERT_TRUE(StepUntil([&] { return player->_paused; })) << "the key opens the door and the character waits";
  Step(5);
  timer->currentTime = 1e-4f;
  Step();
  ASSERT_TRUE(StepUntil([&] { return !player->_paused; }));
  Step();
  EXPECT_EQ(G(), -1);
  EXPECT_EQ(player->transform()->localScale().y, -1.0f);
  for (float expected : {1.0f, -1.0f}) {
    timer->currentTime = 1e-4f;
    Step();
    EXPECT_EQ(G(), expected);
    EXPECT_EQ(player->transform()->localScale().y, expected);
  }
}

}  // namespace
}  // namespace umb
