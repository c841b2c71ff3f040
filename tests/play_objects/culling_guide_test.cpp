/*
 * Tests two kinds of objects that react to being near or in view. CullingTest adds a headless
 * renderer and a camera to the object fixture, then moves the camera to show that an object is
 * switched off only after it has been seen and left. The guide test runs on the plain fixture and
 * moves the player instead, checking that fades start from the current opacity.
 */
#include "objects_fixture.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_renderer.h"
#include "play/objects/guide_controller.h"
#include "play/objects/jump_action.h"
#include "play/objects/jump_effect_culler.h"
#include "play/objects/sprite_enabler.h"
#include "play/scene_object_manager.h"

namespace umb {
namespace {

/// Object tests with a headless main camera, so that renderers know whether they are in view.
class CullingTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    RenderOptions o;
    o.headless = true;
    o.width = 160;
    o.height = 90;
    Engine::Instance().AddSystem(std::make_unique<RenderSystem>(o));
    cam = GameObject::Create("Main Camera");
    cam->setTag("MainCamera");
    cam->transform()->setPosition({0, 0, -10});
    // The size is half the view's height, so the half width is 3 * 160 / 90, about 5.3 units.
    // Objects at x = 30 are out of view from 0 and in view from 29.
    cam->AddComponent<Camera>()->orthographicSize = 3;  // about 10.7 x 6 units
  }
  void LookAt(float x) { cam->transform()->setPosition({x, 0, -10}); }
  GameObject* cam = nullptr;
};

TEST_F(CullingTest, AnObjectStartingOffScreenKeepsItsColliderUntilSeenAndLeftAgain) {
  GameObject* spike = Make(ObjectTemplatePaths::Spike, {30, 0, 0});
  GameObject* jumper = Make(ObjectTemplatePaths::Jumper, {30, 2, 0});
  // Remembered because culling moves the object to layer 0, and coming back into view must restore
  // this one.
  const int itemLayer = spike->layer();
  auto* spikeBox = spike->GetComponent<Collider2D>();
  auto* jumpBox = jumper->GetComponent<BoxCollider2D>();
  Step(5);
  ASSERT_NE(spike->GetComponent<SpriteEnabler>(), nullptr);
  EXPECT_FALSE(spike->GetComponent<SpriteEnabler>()->enabled()) << "held off until the pan ends";
  PlayEvents::cameraDone().Invoke();
  Step(10);
  EXPECT_TRUE(spike->GetComponent<SpriteEnabler>()->enabled());
  EXPECT_TRUE(spikeBox->enabled()) << "never seen yet";
  EXPECT_TRUE(jumpBox->enabled());
  EXPECT_TRUE(jumper->GetComponent<JumpAction>()->enabled());

  LookAt(30);
  Step(2);
  EXPECT_TRUE(spikeBox->enabled());
  EXPECT_EQ(spike->layer(), itemLayer);
  // The first time the objects leave the view after being seen. Only now may the colliders and the
  // jump go off; being out of view from the start was not enough.
  LookAt(0);
  Step(2);
  EXPECT_FALSE(spikeBox->enabled()) << "seen and left";
  EXPECT_EQ(spike->layer(), 0);
  EXPECT_FALSE(jumpBox->enabled());
  EXPECT_FALSE(jumper->GetComponent<JumpAction>()->enabled());
  LookAt(29);
  Step(2);
  EXPECT_TRUE(spikeBox->enabled());
  EXPECT_EQ(spike->layer(), itemLayer);
  EXPECT_TRUE(jumpBox->enabled());
}

TEST_F(ObjectsTest, GuideFadesInNearThePlayerAndOutFromWhereItWas) {
  Wall({0, -0.5f}, {30, 1});
  GameObject* g = Make(ObjectTemplatePaths::Guide, {0, 0.32f, 0});
  auto* guide = g->GetComponent<GuideController>();
  SpawnPlayer({8, 0.3f, 0});
  Step();
  auto alpha = [&] { return guide->Alpha(); };
  EXPECT_FLOAT_EQ(alpha(), guide->startAlpha);
  player->transform()->setPosition({0, 0.3f, 0});
  Step(11);  // in at the first step, then 10 steps of fading at 2 per second
  EXPECT_TRUE(guide->isFadingIn);
  float reached = alpha();
  EXPECT_NEAR(reached, 0.4f, 0.05f);
  player->transform()->setPosition({8, 0.3f, 0});
  // Two steps of 0.04 lower the opacity by 0.08, inside the 0.1 allowed below. A fade that first
  // jumped to full opacity would fail the comparison with the value reached.
  Step(2);
  EXPECT_TRUE(guide->isFadingOut);
  EXPECT_LT(alpha(), reached);
  EXPECT_GT(alpha(), reached - 0.1f) << "fading out from the opacity it had reached";
  Step(30);
  EXPECT_FLOAT_EQ(alpha(), guide->startAlpha);
  EXPECT_FALSE(guide->isFadingOut);

  player->transform()->setPosition({0, 0.3f, 0});
  Step(60);
  EXPECT_FLOAT_EQ(alpha(), guide->endAlpha);
  // The player still stands next to the guide and no step follows, so the fade out must come from
  // the reset itself.
  SceneObjectManager::Instance()->DoReset();  // a respawn fades it out
  EXPECT_TRUE(guide->isFadingOut);
  EXPECT_FALSE(guide->isFadingIn);
}

}  // namespace
}  // namespace umb
