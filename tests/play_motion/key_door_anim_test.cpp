/*
 * Checks the colour animation of KeyDoorAnim and the contact start of MoveObjectActivator. The
 * glow tests let tweens run on a sprite and read its red channel as a progress value, while time
 * moves only through Step. The activator test hands it contacts built by hand, so no physics has
 * to bring the bodies together.
 */
#include "motion_fixture.h"
#include "platform/physics/collider2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/tween/tween_manager.h"
#include "platform/tween/tween_system.h"
#include "play/motion/key_door_anim.h"
#include "play/motion/move_object_action.h"
#include "play/motion/move_object_activator.h"

namespace umb {
namespace {

class GlowTest : public MotionTest {
 protected:
  void SetUp() override {
    MotionTest::SetUp();
    // The tween manager is shared between tests, so tweens left by an earlier one are killed
    // before this one starts, and again in TearDown.
    TweenManager::Instance().KillAll();
    Engine::Instance().AddSystem(std::make_unique<TweenSystem>());
  }
  void TearDown() override {
    TweenManager::Instance().KillAll();
    MotionTest::TearDown();
  }
  KeyDoorAnim* Glow(bool loop, bool autoStart) {
    GameObject* g = GameObject::Create("glow");
    sprite = g->AddComponent<SpriteRenderer>();
    // A grey that is neither end colour: red at 0.5 means the animation has not touched the
    // sprite. Each call also points sprite at the new object, so Red() follows the glow made last.
    sprite->setColor({0.5f, 0.5f, 0.5f, 1});
    auto* anim = g->AddComponent<KeyDoorAnim>();
    anim->fromColor = {1, 1, 1, 1};
    anim->toColor = {0, 0, 1, 1};
    anim->animTime = 0.4f;
    anim->loop = loop;
    anim->autoStart = autoStart;
    return anim;
  }
  float Red() const { return sprite->color().r; }  // 1 at fromColor, 0 at toColor
  SpriteRenderer* sprite = nullptr;
};

TEST_F(GlowTest, PlayRunsFromTheStartColourOnceOrBackAndForthAndStopFreezesIt) {
  KeyDoorAnim* once = Glow(false, true);
  Step();  // autoStart plays: reset to fromColor, then towards toColor
  EXPECT_LT(Red(), 1);
  EXPECT_GT(Red(), 0.8f);
  // 30 steps are 0.6 s, longer than the 0.4 s run, so the end colour must hold after the tween is
  // done.
  Step(30);
  EXPECT_NEAR(Red(), 0, 1e-3f) << "a single run ends on toColor";
  // Reset only puts the start colour back; it does not start another run.
  once->Reset();
  EXPECT_NEAR(Red(), 1, 1e-3f);
  Step(5);
  EXPECT_NEAR(Red(), 1, 1e-3f) << "nothing runs any more";

  KeyDoorAnim* looped = Glow(true, false);
  Step(5);
  EXPECT_NEAR(Red(), 0.5f, 1e-3f) << "no autoStart: untouched";
  looped->Play();
  Step(20);  // 0.4 s there
  EXPECT_LT(Red(), 0.1f);
  Step(20);  // and 0.4 s back
  EXPECT_GT(Red(), 0.9f) << "a looped run comes back (yoyo)";
  Step(10);
  // 10 steps into the third leg, about halfway between the colours, where a tween still running
  // would visibly change the red.
  looped->Stop();
  float frozen = Red();
  Step(10);
  EXPECT_FLOAT_EQ(Red(), frozen);
}

TEST_F(GlowTest, ReserveStartsAtTheEndColourAndRunsBack) {
  KeyDoorAnim* anim = Glow(false, false);
  // Jumps to toColor at once, before any step, and then runs the other way, so red goes from 0 to
  // 1.
  anim->Reserve();
  EXPECT_NEAR(Red(), 0, 1e-3f);
  Step(30);
  EXPECT_NEAR(Red(), 1, 1e-3f);
}

TEST_F(MotionTest, ActivatorStartsItsMoverOnAPlayerContactWhateverTheTrigger) {
  GameObject* o = GameObject::Create("block");
  auto* mover = o->AddComponent<MoveObjectAction>();
  mover->PathElements = {MoveElement({0, 0, 0}, 0, 1), MoveElement({1, 0, 0}, 0, 1)};
  // A trigger that has nothing to do with contact, so only the activator can make CanMove true
  // here.
  mover->moveTrigger = MoveTrigger::CameraDone;
  mover->DoInitialize();
  auto* activator = o->AddComponent<MoveObjectActivator>();
  GameObject* other = GameObject::Create("other");
  auto* otherBox = other->AddComponent<BoxCollider2D>();
  Collision2D hitOther;
  hitOther.collider = otherBox;
  hitOther.gameObject = other;
  activator->OnCollisionEnter2D(hitOther);
  EXPECT_FALSE(mover->CanMove()) << "not the player";
  GameObject* player = GameObject::Create("player");
  // Apart from its name, the tag is all that sets this object apart from the first one; both have
  // the same kind of collider.
  player->setTag("Player");
  auto* playerBox = player->AddComponent<BoxCollider2D>();
  Collision2D hitPlayer;
  hitPlayer.collider = playerBox;
  hitPlayer.gameObject = player;
  activator->OnCollisionEnter2D(hitPlayer);
  EXPECT_TRUE(mover->CanMove());
}

}  // namespace
}  // namespace umb
