#include "objects_fixture.h"
#include "platform/render/sprite_renderer.h"
#include "play/objects/gravity_button_controller.h"
#include "play/objects/gravity_changer.h"
#include "play/objects/gravity_changer_object.h"
#include "play/objects/gravity_disabler.h"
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

}  // namespace
}  // namespace umb
