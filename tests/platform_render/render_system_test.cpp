/*
 * Checks the render system from camera mapping through sorting, culling and sprite transforms to
 * screenshots and overlays. Most tests place squares with the fixture, step one frame and then
 * read pixels with At or ask the renderers whether they were visible. Visibility and drawing are
 * separate results of a frame: with drawing every frame switched off, visibility is still updated
 * but pixels are produced only for a requested screenshot. Sampled points therefore need a frame
 * that was really drawn.
 */
#include <SDL_image.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/engine/time.h"
#include "platform/render/screen.h"
#include "render_fixture.h"

namespace umb {
namespace {
using testing::Near;
using testing::RenderFixture;

const Rgba kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};

TEST_F(RenderFixture, ScreenAndWorldRoundTripAtSeveralAspects) {
  struct Case { Vec2i screen; Vec3 camPos; float size, turn; };
  const Case cases[] = {
      {{1280, 720}, {0, 0, -10}, 5, 0},   {{720, 1280}, {3, -2, -10}, 2.5f, 0},
      {{1000, 1000}, {-7, 4, -5}, 1, 0},  {{2560, 1080}, {0.5f, 0.25f, -10}, 8, 0},
      {{1280, 720}, {1, 1, -10}, 3, 30},
  };
  for (const auto& c : cases) {
    Screen::SetSize(c.screen.x, c.screen.y);
    camera->transform()->setPosition(c.camPos);
    camera->transform()->setEulerAngles({0, 0, c.turn});
    camera->orthographicSize = c.size;
    for (Vec2 p : {Vec2{0, 0}, Vec2{1.5f, -2}, Vec2{-10, 7}}) {
      Vec3 s = camera->WorldToScreenPoint({p.x, p.y, 0});
      // The whole screen point goes back in, its z included, because the return to world z 0 is
      // checked for cameras at different depths.
      Vec3 back = camera->ScreenToWorldPoint(s);
      EXPECT_NEAR(back.x, p.x, 1e-3f) << c.screen.x << "x" << c.screen.y;
      EXPECT_NEAR(back.y, p.y, 1e-3f);
      EXPECT_NEAR(back.z, 0, 1e-4f);
    }
    Vec3 mid = camera->ScreenToWorldPoint({c.screen.x * 0.5f, c.screen.y * 0.5f, 0});
    EXPECT_NEAR(mid.x, c.camPos.x, 1e-4f);
    EXPECT_NEAR(mid.y, c.camPos.y, 1e-4f);
    if (c.turn == 0) {
      // The top-left pixel corner is half a view left and up of the camera; screen y runs down.
      Vec3 tl = camera->ScreenToWorldPoint({0, 0, 0});
      // For 1280 x 720 at size 5, half the width is 5 * 1280 / 720, about 8.89 units. The float
      // size comes first, so the division is not done in integers.
      EXPECT_NEAR(tl.x, c.camPos.x - c.size * c.screen.x / c.screen.y, 1e-3f);
      EXPECT_NEAR(tl.y, c.camPos.y + c.size, 1e-3f);
    }
  }
  camera->transform()->setEulerAngles({0, 0, 0});
}

TEST_F(RenderFixture, DrawingOrderFollowsLayerThenOrderThenDepth) {
  // Each case stacks three squares at the same place; the named one must be on top.
  struct Entry { Rgba color; const char* layer; int order; float z; };
  struct Case { Entry a, b, c; Rgba top; };
  // The camera looks along +z from -10, so a smaller z is nearer: in the third case green at -2
  // wins over 1 and 5. In the last, the Default layer beats Background despite a lower order and a
  // greater depth.
  const Case cases[] = {
      {{kRed, "Foreground", 0, 0}, {kGreen, "Default", 50, 0}, {kBlue, "Background", 99, 0}, kRed},
      {{kRed, "Default", 1, 0}, {kGreen, "Default", 3, 0}, {kBlue, "Default", 2, 0}, kGreen},
      {{kRed, "Default", 0, 5}, {kGreen, "Default", 0, -2}, {kBlue, "Default", 0, 1}, kGreen},
      {{kRed, "Background", 0, -9}, {kGreen, "Default", -5, 9}, {kBlue, "Background", 100, -9}, kGreen},
  };
  for (const auto& c : cases) {
    Engine::Instance().ResetWorld();
    // Emptying the world took the camera with it. SetUp builds a new one and points `system` and
    // `camera` at the new objects, which Square and At need.
    SetUp();
    for (const Entry& e : {c.a, c.b, c.c}) Square(e.color, {0, 0, e.z}, e.layer, e.order);
    Frame();
    EXPECT_TRUE(Near(At(0, 0), c.top)) << "expected top " << c.top.r << c.top.g << c.top.b;
  }
}

TEST_F(RenderFixture, OffScreenSpritesAreNeitherDrawnNorVisible) {
  auto* inView = Square(kRed, {2, 1, 0});
  auto* farRight = Square(kGreen, {30, 0, 0});
  // The view is 16 units wide, so it ends at x 8, and this square starts at 7.9.
  auto* edge = Square(kBlue, {8.4f, 0, 0});        // reaches into the view by 0.1 unit
  auto* behind = Square(kGreen, {0, 0, -100});     // behind the camera
  auto* disabled = Square(kGreen, {-2, 0, 0});
  disabled->setEnabled(false);
  Frame();
  EXPECT_TRUE(inView->isVisible());
  EXPECT_FALSE(farRight->isVisible());
  EXPECT_TRUE(edge->isVisible());
  EXPECT_FALSE(behind->isVisible());
  EXPECT_FALSE(disabled->isVisible());
  // Only `inView` and `edge` count as drawn.
  EXPECT_EQ(system->lastDrawnCount(), 2);
  EXPECT_TRUE(Near(At(0, 0), {0, 0, 0, 1}));  // neither the hidden nor the disabled square shows

  // The camera moving onto a sprite makes it visible the next frame; moving away hides it again.
  camera->transform()->setPosition({30, 0, -10});
  // The view now spans x 22 to 38, which takes in the square at 30 and leaves out the one at 2.
  Frame();
  EXPECT_TRUE(farRight->isVisible());
  EXPECT_FALSE(inView->isVisible());
}

TEST_F(RenderFixture, VisibilityIsKeptInHeadlessFramesThatDrawNothing) {
  system->setDrawEveryFrame(false);
  auto* s = Square(kRed, {0, 0, 0});
  auto* off = Square(kRed, {50, 0, 0});
  Frame();
  EXPECT_TRUE(s->isVisible());
  EXPECT_FALSE(off->isVisible());
  // A last drawn frame of 0 means that none has been drawn since set-up.
  EXPECT_EQ(system->lastDrawnFrame(), 0);
}

TEST_F(RenderFixture, FlipsTurnsAndScrolledTexturesLandWhereExpected) {
  // Left half red, right half blue, 1 x 1 unit.
  std::vector<std::uint8_t> px;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) px.insert(px.end(), {std::uint8_t(x < 5 ? 255 : 0), 0, std::uint8_t(x < 5 ? 0 : 255), 255});
  Sprite halves;
  halves.texture = TextureHandle::Create(10, 10, px, TextureFilter::Nearest);
  halves.pixelsPerUnit = 10;
  auto make = [&](Vec3 pos) {
    auto* sr = Square(kRed, pos);
    sr->setSprite(halves);
    // Three times the size makes each picture 3 units wide, so samples 0.8 either side of its
    // centre fall well inside one colour half.
    sr->transform()->setLocalScale({3, 3, 1});
    return sr;
  };
  make({-5, 2, 0});
  make({0, 2, 0})->setFlipX(true);
  make({5, 2, 0})->transform()->setEulerAngles({0, 0, 180});
  // The texture is now read from 0.5 to 1.5 across, so blue comes first and red follows only if
  // the texture repeats.
  make({-5, -2, 0})->material().SetTextureOffset("_MainTex", {0.5f, 0});
  // This replaces the scale set by `make`, so the 3 is repeated with its sign changed.
  make({0, -2, 0})->transform()->setLocalScale({-3, 3, 1});
  Frame();
  EXPECT_TRUE(Near(At(-5.8f, 2), kRed));
  EXPECT_TRUE(Near(At(-4.2f, 2), kBlue));
  EXPECT_TRUE(Near(At(-0.8f, 2), kBlue));   // flipped
  EXPECT_TRUE(Near(At(4.2f, 2), kBlue));    // half a turn
  EXPECT_TRUE(Near(At(5.8f, 2), kRed));
  EXPECT_TRUE(Near(At(-5.8f, -2), kBlue));  // offset by half wraps the halves round
  EXPECT_TRUE(Near(At(-4.2f, -2), kRed));
  EXPECT_TRUE(Near(At(-0.8f, -2), kBlue));  // negative scale mirrors like a flip
}

TEST_F(RenderFixture, ScreenshotsAreTakenOnTheirFrameAndMissedFramesReported) {
  Square(kGreen, {0, 0, 0});
  auto dir = std::filesystem::temp_directory_path() / ("umb_render_system_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto path = (dir / "frame3.png").string();
  system->setDrawEveryFrame(false);  // as headless runs: only the requested frame is drawn
  system->RequestScreenshot(3, path);
  // Frames are numbered from the fixture's set-up, so the third step is the requested one.
  for (int i = 0; i < 3; ++i) Frame();
  ASSERT_EQ(system->screenshotResults().size(), 1u);
  EXPECT_TRUE(system->screenshotResults()[0].ok) << system->screenshotResults()[0].error;
  EXPECT_EQ(system->lastDrawnFrame(), 3);
  // Decoding the file with SDL_image checks it independently of the code that wrote it. The
  // surface belongs to the caller and has to be freed.
  SDL_Surface* s = IMG_Load(path.c_str());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 160);
  EXPECT_EQ(s->h, 90);
  SDL_FreeSurface(s);

  // Frame 2 has already passed, so the next step reports a failure and drops the request instead
  // of leaving it pending.
  system->RequestScreenshot(2, (dir / "late.png").string());
  Frame();
  ASSERT_EQ(system->screenshotResults().size(), 2u);
  EXPECT_FALSE(system->screenshotResults()[1].ok);
  EXPECT_EQ(system->pendingScreenshots(), 0u);
  std::filesystem::remove_all(dir);
}

TEST_F(RenderFixture, OverlaysDrawOverTheWorldInOrderAroundTheGuiPass) {
  Square(kRed, {0, 0, 0});
  std::vector<int> calls;
  // The callbacks are added out of order on purpose: they must run by their order number, not by
  // when they were added. They hold `calls` by reference, so no frame may run with this system
  // once the test body has returned. The rectangle is in screen pixels and covers the whole 160 x
  // 90 frame.
  system->AddOverlay([&](Renderer2D& r) { calls.push_back(2); r.FillRect({0, 0, 160, 90}, kBlue); }, 5);
  int low = system->AddOverlay([&](Renderer2D&) { calls.push_back(1); }, -5);
  system->AddOverlay([&](Renderer2D&) { calls.push_back(3); }, RenderSystem::kGuiPassOrder);
  Frame();
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(Near(At(0, 0), kBlue));
  // Removal goes by the id that AddOverlay returned, and the other two keep their order.
  system->RemoveOverlay(low);
  calls.clear();
  Frame();
  EXPECT_EQ(calls, (std::vector<int>{2, 3}));
}

}  // namespace
}  // namespace umb
