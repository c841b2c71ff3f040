/*
 * Exercises the particle system, 2D lighting, world text, lines and generated textures, mostly by
 * stepping frames and then reading counts, bounds or pixels. The fixture tests build objects in
 * the world that RenderFixture sets up, configure them before the first Frame, and use At to look
 * up the colour at a world point. The lifecycle test instead drives one particle system by hand
 * through Simulate, so its step lengths are exact. Lighting is static state shared by the whole
 * process, and the fixture resets it around each test. The texture test needs no engine at all.
 */
#include "platform/render/light2d.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/procedural_textures.h"
#include "platform/render/text_mesh.h"
#include "render_fixture.h"

namespace umb {
namespace {
using testing::Near;
using testing::RenderFixture;

// Speed is a range, so two systems made here differ in motion only through `seed`. The fields are
// written after AddComponent, and the tests count on them still taking effect at the first Frame.
ParticleSystem* MakeParticles(Vec3 pos, std::uint32_t seed) {
  GameObject* o = GameObject::Create("sparks");
  o->transform()->setPosition(pos);
  auto* ps = o->AddComponent<ParticleSystem>();
  ps->randomSeed = seed;
  ps->startSpeed = {1, 3};
  ps->gravity = {0, -2};
  return ps;
}

TEST_F(RenderFixture, ParticlesRepeatExactlyForOneSeed) {
  auto* a = MakeParticles({0, 0, 0}, 42);
  auto* b = MakeParticles({0, 0, 0}, 42);
  auto* c = MakeParticles({0, 0, 0}, 43);
  // Thirty steps of 1/60 s make half a second. The count check that follows matters: with no
  // particles the loop would leave allSame true without comparing anything.
  for (int i = 0; i < 30; ++i) Frame();
  ASSERT_GT(a->particleCount(), 0);
  ASSERT_EQ(a->particleCount(), b->particleCount());
  bool allSame = true, anyDiffer = false;
  for (int i = 0; i < a->particleCount(); ++i) {
    allSame = allSame && a->ParticlePosition(i) == b->ParticlePosition(i);
    // Another seed may give another number of particles, so `c` is read only while the index is
    // within its own count.
    anyDiffer = anyDiffer || (i < c->particleCount() && !(a->ParticlePosition(i) == c->ParticlePosition(i)));
  }
  EXPECT_TRUE(allSame);
  EXPECT_TRUE(anyDiffer);
}

TEST_F(RenderFixture, ParticleEmissionAndLifecycle) {
  auto* ps = MakeParticles({0, 0, 0}, 7);
  ps->playOnAwake = false;
  ps->looping = false;
  ps->duration = 1;
  ps->rateOverTime = 20;
  // Equal ends of the range give every particle the same 0.5 s life, which makes the counts below
  // exact.
  ps->startLifetime = {0.5f, 0.5f};
  ps->bursts = {{0, 15}, {0.5f, 5}};
  Frame();
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 0);

  ps->Play();
  ps->Simulate(0.1f);
  EXPECT_EQ(ps->particleCount(), 15 + 2);  // the start burst and 0.1 s of rate
  // Now at 0.55 s, the rate has given 11 particles in all, 9 of them new. The opening 17 still
  // count: their age runs from the end of the step that emitted them, so it is 0.45 s here and
  // 0.55 s after the next step.
  ps->Simulate(0.45f);  // passes the 0.5 s burst
  EXPECT_EQ(ps->particleCount(), 17 + 9 + 5);
  ps->Simulate(0.1f);  // the first ones reach their half second and die
  EXPECT_EQ(ps->particleCount(), 9 + 5 + 2);
  EXPECT_TRUE(ps->isEmitting());
  // At 1.15 s the one-second cycle is over, but living particles keep isPlaying true. The next
  // step outlasts their 0.5 s life.
  ps->Simulate(0.5f);  // the cycle ends: no more emission
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->isPlaying());
  ps->Simulate(0.6f);  // the last particles die, the system has finished
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_FALSE(ps->IsAlive());

  ps->looping = true;
  ps->Play();
  ps->Simulate(0.2f);
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_GT(ps->particleCount(), 0);  // stopping keeps what is out
  int out = ps->particleCount();
  // The oldest particle is at most 0.3 s old here, so none dies, and a stopped system adds none.
  ps->Simulate(0.1f);
  EXPECT_EQ(ps->particleCount(), out);
  ps->Stop(true);
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(RenderFixture, ParticlesPlayOnAwakeAndSimulateInWorldOrLocalSpace) {
  auto* world = MakeParticles({0, 0, 0}, 3);
  auto* local = MakeParticles({0, 0, 0}, 3);
  local->simulationSpace = ParticleSystem::SimulationSpace::Local;
  for (auto* p : {world, local}) {
    p->gravity = {0, 0};
    p->startSpeed = {0, 0};
    p->rateOverTime = 0;
    // One burst of a single particle, with no rate, speed or gravity, leaves a motionless particle
    // at the spawn point.
    p->bursts = {{0, 1}};
  }
  Frame();
  EXPECT_TRUE(world->isPlaying());
  ASSERT_EQ(world->particleCount(), 1);
  ASSERT_EQ(local->particleCount(), 1);
  // No frame runs between these moves and the reads, so ParticlePosition has to apply the current
  // transform itself for local space.
  world->transform()->setPosition({2, 0, 0});
  local->transform()->setPosition({2, 0, 0});
  EXPECT_EQ(world->ParticlePosition(0), Vec2(0, 0));  // left behind where it was born
  EXPECT_EQ(local->ParticlePosition(0), Vec2(2, 0));  // carried along
}

TEST_F(RenderFixture, DarknessHidesTheUnlitWorldAndLightsShowIt) {
  Lighting::setDarknessEnabled(true);
  Lighting::setGlobalLight({1, 1, 1, 1}, 0.1f);
  auto* near = Square({1, 1, 1, 1}, {-4, 0, 0});
  auto* far = Square({1, 1, 1, 1}, {4, 0, 0});
  auto* glowing = Square({1, 1, 1, 1}, {4, 3, 0});
  glowing->setLit(false);
  GameObject* lamp = GameObject::Create("lamp");
  lamp->transform()->setPosition({-4, 0, 0});
  auto* light = lamp->AddComponent<Light2D>();
  // The lamp reaches 2.5 units and the other two squares are 8 or more away. White under the 0.1
  // global light reads about 0.1, while the unlit-flagged square keeps its full colour.
  light->radius = 2.5f;
  Frame();
  EXPECT_GT(At(-4, 0).r, 0.8f);
  EXPECT_NEAR(At(4, 0).r, 0.1f, 0.04f);
  EXPECT_GT(At(4, 3).r, 0.95f);
  (void)near;
  (void)far;
  // A scene change switches the darkness off again.
  system->OnSceneUnloading();
  EXPECT_FALSE(Lighting::darknessEnabled());
}

TEST_F(RenderFixture, WorldTextAndLinesDrawWhereTheyArePlaced) {
  GameObject* t = GameObject::Create("label");
  t->transform()->setPosition({-4, 2, 0});
  auto* text = t->AddComponent<TextMesh>();
  text->setText("HI");
  text->setCharacterSize(2);
  BoundsBox b = text->bounds();
  EXPECT_NEAR(b.extents.y, 1.0f, 0.05f);
  EXPECT_NEAR(b.center.x, -4, 1e-4f);

  GameObject* l = GameObject::Create("line");
  l->transform()->setPosition({3, -2, 0});
  auto* line = l->AddComponent<LineRenderer>();
  // The points are offsets from the object: x -1 and 1 become 2 and 4 at y -2, and the width
  // covers y -2.2 to -1.8. Both dark samples below lie outside that.
  line->useWorldSpace = false;
  line->width = 0.4f;
  line->color = {0, 1, 0, 1};
  line->SetPositions({{-1, 0, 0}, {1, 0, 0}});
  EXPECT_NEAR(line->bounds().center.x, 3, 1e-4f);
  Frame();
  bool lit = false;
  // A step of 0.1 unit is one pixel in this fixture, so the scan along the middle of the letters
  // skips no column.
  for (float x = b.min().x; x <= b.max().x; x += 0.1f) lit = lit || At(x, 2).r > 0.5f;
  EXPECT_TRUE(lit);
  EXPECT_GT(At(3, -2).g, 0.9f);
  EXPECT_LT(At(3, -2.5f).g, 0.1f);
  EXPECT_LT(At(0, -2).g, 0.1f);  // local points moved with the object
}

TEST(ProceduralTextures, EveryNamedPictureHasInkAndUnknownNamesFail) {
  for (const auto& name : ProceduralTextures::Names()) {
    TextureHandle t = ProceduralTextures::Get(name);
    ASSERT_TRUE(t.valid()) << name;
    int opaque = 0;
    const auto& px = t.data()->rgba;
    // Counts alpha bytes, every fourth from index 3. The bar is a fiftieth of the pixels: a 64 x
    // 64 picture would need more than 81.
    for (std::size_t i = 3; i < px.size(); i += 4) opaque += px[i] > 128;
    EXPECT_GT(opaque, static_cast<int>(px.size() / 4 / 50)) << name << " is (nearly) empty";
    EXPECT_TRUE(ProceduralTextures::Get(name) == t) << name << " is drawn again on every call";
  }
  // The glow fades to nothing at its rim so no edge shows on black.
  TextureHandle glow = ProceduralTextures::Glow();
  EXPECT_EQ(glow.data()->rgba[3], 0);
  // This is the alpha at column 64, row 64, so the glow must be at least 65 pixels each way for
  // the index to be valid.
  EXPECT_GT(glow.data()->rgba[(64 * glow.width() + 64) * 4 + 3], 240);
  EXPECT_THROW(ProceduralTextures::Get("no_such_picture"), std::out_of_range);
}

}  // namespace
}  // namespace umb
