#include "platform/render/renderer2d.h"

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>

namespace umb {
namespace {

std::unique_ptr<Renderer2D> Headless(int w = 64, int h = 48) {
  RenderOptions o;
  o.headless = true;
  o.width = w;
  o.height = h;
  return Renderer2D::Create(o);
}

TextureHandle Solid(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
  std::vector<std::uint8_t> px;
  for (int i = 0; i < w * h; ++i) px.insert(px.end(), {r, g, b, a});
  return TextureHandle::Create(w, h, std::move(px));
}

bool Near(Rgba a, Rgba b, float tol = 0.02f) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

// The default window on a small display: it shrinks, keeping its shape, until it fits with room for its frame;
// on a large display, and for sizes asked for, it stays as it is.
TEST(Renderer2D, AWindowShrinksToFitTheDisplayItOpensOn) {
  struct Case {
    Vec2i size, area, expected;
  } cases[] = {
      {{1280, 720}, {1024, 768}, {972, 547}},   // a 4:3 screen: as wide as fits, still 16:9
      {{1280, 720}, {1366, 700}, {1120, 630}},  // a short screen: as tall as fits
      {{1280, 720}, {1920, 1080}, {1280, 720}}, // room enough
      {{1280, 720}, {0, 0}, {1280, 720}},       // no display known
  };
  for (const Case& c : cases) {
    Vec2i got = Renderer2D::FitToArea(c.size, c.area);
    EXPECT_EQ(got.x, c.expected.x) << c.area.x << "x" << c.area.y;
    EXPECT_EQ(got.y, c.expected.y) << c.area.x << "x" << c.area.y;
    EXPECT_LE(got.x, c.area.x > 0 ? c.area.x : got.x);
  }
}

TEST(Renderer2D, TextureRejectsMismatchedPixels) {
  std::vector<std::uint8_t> px(10);
  EXPECT_THROW(TextureHandle::Create(2, 2, px), std::invalid_argument);
  EXPECT_THROW(TextureHandle::Create(0, 2, std::vector<std::uint8_t>{}), std::invalid_argument);
}

// A one-colour picture stretched far past the target is drawn as a fill; it must leave exactly the pixels that
// SDL's own scaled copy leaves. The reference is a two-colour picture whose second colour lies off the target,
// so SDL copies it the general way and shows only the first colour.
TEST(Renderer2D, OneColourPictureFarPastTheTargetMatchesTheScaledCopy) {
  auto r = Headless(64, 32);
  std::vector<std::uint8_t> twoColours = {101, 163, 217, 255, 101, 163, 217, 255, 255, 0, 0, 255, 255, 0, 0, 255};
  TextureHandle general = TextureHandle::Create(4, 1, twoColours, TextureFilter::Nearest);
  TextureHandle uniform = Solid(4, 1, 101, 163, 217);
  ASSERT_FALSE(general.data()->uniformOpaque);
  ASSERT_TRUE(uniform.data()->uniformOpaque);
  struct Case {
    ScreenRect dst;
    Rgba color;
    BlendMode blend;
  };
  const Case cases[] = {
      {{-10.6f, -3.3f, 150.7f, 30.2f}, {1, 1, 1, 1}, BlendMode::Normal},       // right and bottom edges inside
      {{-40.2f, -20.9f, 210.3f, 90.4f}, {0.788f, 0.3f, 0.9f, 1}, BlendMode::Normal},  // covers it all, tinted
      {{2.5f, 3.7f, 140.2f, 20.6f}, {0.5f, 0.5f, 0.5f, 1}, BlendMode::Additive},
  };
  for (const Case& c : cases) {
    r->BeginFrame({0.1f, 0.2f, 0.3f, 1});
    r->DrawTexture(general, {}, c.dst, c.color, 0, {-1, -1}, false, false, c.blend);
    auto expected = r->ReadPixels();
    r->BeginFrame({0.1f, 0.2f, 0.3f, 1});
    r->DrawTexture(uniform, {}, c.dst, c.color, 0, {-1, -1}, false, false, c.blend);
    EXPECT_EQ(r->ReadPixels(), expected) << "dst x " << c.dst.x << " y " << c.dst.y;
  }
}

// Scaled pictures kept stretched (and the darkness layer stretched into a kept scratch layer) must give the
// pixels of SDL's own path: up and down, leaving the target, tinted, in every blend, and drawn again later.
TEST(Renderer2D, KeptStretchedPicturesDrawTheSamePixelsAsSdl) {
  auto r = Headless(80, 60);
  std::vector<std::uint8_t> px;
  for (int i = 0; i < 16 * 12; ++i)
    px.insert(px.end(), {static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(255 - i * 3),
                         static_cast<std::uint8_t>(i * 13), static_cast<std::uint8_t>(40 + i)});
  TextureHandle picture = TextureHandle::Create(16, 12, px);
  int layer = r->CreateLayer({20, 15});
  auto draw = [&] {
    r->BeginFrame({0.2f, 0.1f, 0.3f, 1});
    r->DrawTexture(picture, {}, {3.4f, 5.8f, 41.3f, 29.9f}, {1, 1, 1, 1});
    r->DrawTexture(picture, {2, 1, 8, 6}, {50.2f, 2.1f, 5.7f, 3.2f}, {0.3f, 0.9f, 0.6f, 0.7f}, 0, {-1, -1}, false,
                   false, BlendMode::Additive);
    r->DrawTexture(picture, {}, {-20.5f, 30.3f, 70.1f, 55.6f}, {1, 0.5f, 0.5f, 0.8f});  // past two edges
    r->DrawTexture(picture, {}, {60.5f, 40.3f, 8.1f, 7.6f}, {1, 1, 1, 1}, 0, {-1, -1}, false, false,
                   BlendMode::Multiply);
    // An upright quad (the interface's images) is a scaled copy in SDL's software renderer too.
    const Vec2 quad[4] = {{30.4f, 20.6f}, {75.2f, 20.6f}, {75.2f, 51.3f}, {30.4f, 51.3f}};
    r->DrawTextureQuad(picture, {3, 2, 10, 8}, quad, {0.8f, 0.7f, 1, 0.6f}, BlendMode::Additive);
    // Across a clip edge, inside the target and leaving it.
    r->PushClipRect({10.5f, 8.2f, 50, 40});
    r->DrawTexture(picture, {}, {40.3f, 30.7f, 37.1f, 22.9f}, {1, 1, 1, 0.9f});
    r->DrawTexture(picture, {}, {50.3f, 44.7f, 45.1f, 32.9f}, {1, 1, 1, 0.9f});
    r->PopClipRect();
    r->BeginLayer(layer, {0.4f, 0.5f, 0.6f, 1});
    r->DrawTexture(picture, {}, {2.3f, 1.7f, 9.4f, 7.1f}, {1, 1, 1, 1}, 0, {-1, -1}, false, false, BlendMode::Additive);
    r->EndLayer();
    r->DrawLayer(layer, {0, 0, 80, 60}, BlendMode::Multiply);
    return r->ReadPixels();
  };
  r->setOnePassMultiply(false);
  r->setKeepStretched(false);
  auto sdl = draw();
  r->setKeepStretched(true);
  EXPECT_EQ(draw(), sdl);
  EXPECT_GT(r->CachedScaledCount(), 0u);
  EXPECT_EQ(draw(), sdl) << "drawn again from what was kept";
}

// Mirrored copies and half turns at their own size (the level's pictures upside down under flipped gravity) drawn
// from kept mirrored pictures give SDL's own turned copies: at fractional places, tinted, added, under a clip.
// Scaled ones stay SDL's (it places a scaled half turn a pixel apart from its mirror).
TEST(Renderer2D, KeptMirroredPicturesDrawTheSamePixelsAsSdl) {
  auto r = Headless(80, 60);
  std::vector<std::uint8_t> px;
  for (int i = 0; i < 15 * 11; ++i)
    px.insert(px.end(), {static_cast<std::uint8_t>(i * 5), static_cast<std::uint8_t>(255 - i),
                         static_cast<std::uint8_t>(i * 11), static_cast<std::uint8_t>(30 + i)});
  TextureHandle picture = TextureHandle::Create(15, 11, px);
  struct Case {
    const char* what;
    ScreenRect src, dst;
    Rgba color;
    float rotation;
    bool flipX, flipY;
    BlendMode blend;
    bool clip;
  };
  const Case cases[] = {
      {"half turn, own size", {}, {3.4f, 5.8f, 15, 11}, {1, 1, 1, 1}, 180, false, false, BlendMode::Normal, false},
      {"half turn the other way, mirrored, tinted", {}, {20.6f, 2.2f, 15, 11}, {0.5f, 1, 0.7f, 0.8f}, -180, true,
       false, BlendMode::Normal, false},
      {"upside down", {}, {40.3f, 4.1f, 15, 11}, {1, 1, 1, 1}, 0, false, true, BlendMode::Normal, false},
      {"half turn of a part, added", {2, 1, 8, 6}, {6.2f, 25.7f, 8, 6}, {1, 0.8f, 0.6f, 0.9f}, 180, false,
       false, BlendMode::Additive, false},
      {"scaled half turn", {2, 1, 8, 6}, {30.2f, 25.7f, 23.3f, 17.9f}, {1, 1, 1, 1}, 180, false, false,
       BlendMode::Normal, false},
      {"half turn of a fractional size", {}, {44.6f, 20.3f, 15.7f, 11.8f}, {1, 1, 1, 1}, 180, false, false,
       BlendMode::Normal, false},
      {"mirror of a fractional size", {}, {4.6f, 40.3f, 15.7f, 11.8f}, {1, 1, 1, 1}, 0, true, true,
       BlendMode::Normal, false},
      {"half turn past two edges", {}, {-7.5f, 54.3f, 15, 11}, {1, 1, 1, 1}, 180, false, false, BlendMode::Normal,
       false},
      {"both mirrors across a clip", {}, {25.3f, 30.7f, 15, 11}, {1, 1, 1, 0.9f}, 0, true, true, BlendMode::Normal,
       true},
      {"half turn inside a clip", {}, {50.6f, 40.2f, 15, 11}, {1, 1, 1, 1}, -180, false, false, BlendMode::Normal, true},
  };
  for (const Case& c : cases) {
    auto draw = [&] {
      r->BeginFrame({0.2f, 0.1f, 0.3f, 1});
      if (c.clip) r->PushClipRect({30.5f, 28.2f, 30, 20});
      r->DrawTexture(picture, c.src, c.dst, c.color, c.rotation, {-1, -1}, c.flipX, c.flipY, c.blend);
      if (c.clip) r->PopClipRect();
      return r->ReadPixels();
    };
    r->setKeepStretched(false);
    auto sdl = draw();
    r->setKeepStretched(true);
    EXPECT_EQ(draw(), sdl) << c.what;
    EXPECT_EQ(draw(), sdl) << c.what << ", drawn again from what was kept";
  }
  EXPECT_GT(r->CachedScaledCount(), 0u);
}

// Additive copies, upright, turned by any angle, or scaled and mirrored or turned by half turns, drawn in place
// from the kept scaled picture, give SDL's own copies: scaled up and down, at their own size, tinted, mirrored,
// about another pivot, past the target's edges and under a clip, over a background that is not black (the add
// saturates).
TEST(Renderer2D, TurnedAdditiveCopiesDrawTheSamePixelsAsSdl) {
  auto r = Headless(120, 90);
  std::vector<std::uint8_t> px;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 20; ++x) {
      int i = y * 20 + x;
      // Clear bands: scaled up they leave whole blocks with nothing in them, which the sampling skips.
      bool clear = (y >= 8 && y < 14) || (x >= 12 && x < 16);
      px.insert(px.end(), {static_cast<std::uint8_t>(clear ? 0 : i * 37), static_cast<std::uint8_t>(clear ? 0 : 255 - i * 3),
                           static_cast<std::uint8_t>(clear ? 0 : x * 12),
                           static_cast<std::uint8_t>(clear ? 0 : (i * 53) % 256)});
    }
  TextureHandle picture = TextureHandle::Create(20, 24, px);
  TextureHandle background = TextureHandle::Create(20, 24, std::vector<std::uint8_t>(px.rbegin(), px.rend()));
  struct Case {
    const char* what;
    ScreenRect dst;
    Rgba color;
    float rotation;
    Vec2 pivot;
    bool flipX, flipY, clip;
  };
  const Case cases[] = {
      {"scaled up, a small turn", {10.4f, 8.7f, 57.3f, 61.8f}, {1, 1, 1, 1}, 17.3f, {-1, -1}, false, false, false},
      {"scaled down, tinted, turned back", {60.2f, 30.9f, 14.6f, 17.2f}, {0.4f, 0.9f, 0.7f, 0.35f}, -123.7f,
       {-1, -1}, false, false, false},
      {"own size, nearly a quarter turn", {40, 50, 20, 24}, {1, 0.5f, 1, 0.8f}, 89.5f, {-1, -1}, false, false, false},
      {"mirrored and turned about a corner", {50.5f, 20.5f, 40, 30}, {1, 1, 1, 0.6f}, 200.1f, {3, 4.5f}, true, true,
       false},
      {"past the top left edges", {-25.3f, -18.6f, 70, 60}, {0.9f, 0.9f, 0.9f, 1}, 31, {-1, -1}, false, true, false},
      {"across a clip", {30.6f, 22.2f, 66, 70}, {1, 1, 1, 0.5f}, -47.5f, {-1, -1}, true, false, true},
      {"scaled half turn", {20.3f, 10.6f, 30, 36}, {1, 0.7f, 0.4f, 0.45f}, 180, {-1, -1}, false, false, false},
      {"scaled half turn of a fractional size", {44.1f, 30.8f, 37.8f, 29.6f}, {1, 1, 1, 0.9f}, -180, {-1, -1}, true,
       false, false},
      {"scaled half turn about a corner, across a clip", {40.2f, 35.5f, 25, 31}, {1, 1, 1, 1}, 540, {2.5f, 3}, false,
       false, true},
      {"upright, scaled", {12.7f, 40.4f, 47.6f, 31.2f}, {0.8f, 0.9f, 1, 0.7f}, 0, {-1, -1}, false, false, false},
      {"upright, own size, past the bottom edge", {90.2f, 75.9f, 20, 24}, {1, 1, 1, 1}, 0, {-1, -1}, false, false,
       false},
      {"upright, scaled, cut by the clip", {25.5f, 20.5f, 30, 30}, {1, 1, 1, 0.5f}, 0, {-1, -1}, false, false, true},
      {"scaled mirror, not turned", {-5.5f, 50.2f, 41.3f, 33.7f}, {0.6f, 1, 1, 0.8f}, 0, {-1, -1}, false, true,
       false},
  };
  for (const Case& c : cases) {
    auto draw = [&] {
      r->BeginFrame({0.3f, 0.1f, 0.2f, 1});
      r->DrawTexture(background, {}, {0, 0, 120, 90});
      if (c.clip) r->PushClipRect({35.5f, 28.2f, 50, 40});
      r->DrawTexture(picture, {}, c.dst, c.color, c.rotation, c.pivot, c.flipX, c.flipY, BlendMode::Additive);
      if (c.clip) r->PopClipRect();
      return r->ReadPixels();
    };
    r->setKeepStretched(false);
    auto sdl = draw();
    r->setKeepStretched(true);
    auto kept = draw();
    int differ = 0, largest = 0;
    for (std::size_t i = 0; i < sdl.size(); ++i) {
      int d = std::abs(static_cast<int>(sdl[i]) - static_cast<int>(kept[i]));
      differ += d > 0;
      largest = std::max(largest, d);
    }
    EXPECT_EQ(differ, 0) << c.what << ": largest difference " << largest;
    EXPECT_EQ(draw(), sdl) << c.what << ", drawn again from what was kept";
  }
}

// Upright blended copies drawn in place give SDL's own: at their own size and scaled, untinted (SDL's per-pixel
// alpha blend) and tinted in colour or alpha (its general blend), past the target's edges and under a clip, over
// a background of every level.
TEST(Renderer2D, UprightBlendedCopiesDrawTheSamePixelsAsSdl) {
  auto r = Headless(100, 70);
  std::vector<std::uint8_t> px, under;
  for (int i = 0; i < 18 * 14; ++i) {
    std::uint8_t a = static_cast<std::uint8_t>(i % 7 == 0 ? 0 : i % 5 == 0 ? 255 : (i * 97) % 256);
    px.insert(px.end(), {static_cast<std::uint8_t>(i * 41), static_cast<std::uint8_t>(200 - i), static_cast<std::uint8_t>(i * 13), a});
  }
  for (int i = 0; i < 100 * 70; ++i)
    under.insert(under.end(), {static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(i * 3 + 50),
                               static_cast<std::uint8_t>(255 - i * 11), 255});
  TextureHandle picture = TextureHandle::Create(18, 14, px);
  TextureHandle background = TextureHandle::Create(100, 70, under);
  struct Case {
    const char* what;
    ScreenRect dst;
    Rgba color;
    bool clip;
  };
  const Case cases[] = {
      {"own size", {10.6f, 5.2f, 18, 14}, {1, 1, 1, 1}, false},
      {"own size, tinted", {30.2f, 8.9f, 18, 14}, {0.6f, 0.8f, 0.3f, 1}, false},
      {"own size, see-through", {50.5f, 4.4f, 18, 14}, {1, 1, 1, 0.45f}, false},
      {"scaled up, tinted and see-through", {4.3f, 30.8f, 41.7f, 29.2f}, {0.9f, 0.5f, 1, 0.7f}, false},
      {"scaled down", {60.1f, 40.7f, 11.6f, 9.3f}, {1, 1, 1, 1}, false},
      {"past the right and bottom edges", {88.4f, 61.3f, 18, 14}, {1, 1, 1, 1}, false},
      {"past the left edge, scaled", {-9.6f, 20.1f, 30, 20}, {1, 1, 1, 1}, false},
      {"own size across a clip", {40.2f, 25.7f, 18, 14}, {1, 1, 1, 0.8f}, true},
  };
  for (const Case& c : cases) {
    auto draw = [&] {
      r->BeginFrame({0, 0, 0, 1});
      r->DrawTexture(background, {}, {0, 0, 100, 70});
      if (c.clip) r->PushClipRect({45.5f, 28.2f, 30, 20});
      r->DrawTexture(picture, {}, c.dst, c.color);
      if (c.clip) r->PopClipRect();
      return r->ReadPixels();
    };
    r->setKeepStretched(false);
    auto sdl = draw();
    r->setKeepStretched(true);
    auto kept = draw();
    int differ = 0, largest = 0;
    for (std::size_t i = 0; i < sdl.size(); ++i) {
      int d = std::abs(static_cast<int>(sdl[i]) - static_cast<int>(kept[i]));
      differ += d > 0;
      largest = std::max(largest, d);
    }
    EXPECT_EQ(differ, 0) << c.what << ": largest difference " << largest;
  }
}

// The darkness multiplied in one pass gives SDL's stretch-then-multiply pixels where the layer divides the target
// evenly (the light map is a quarter of the screen); where it does not, positions fall on sixteenths of a map
// pixel, a few levels off on a hard edge (light maps have none). A clip holds.
TEST(Renderer2D, OnePassMultiplyByALayerMatchesSdl) {
  struct Case {
    int w, h, tolerance;
  };
  for (Case c : {Case{96, 56, 0}, Case{96, 54, 6}}) {
    auto r = Headless(c.w, c.h);
    int layer = r->CreateLayer({24, 14});
    TextureHandle white = Solid(4, 4, 255, 255, 255);
    auto draw = [&] {
      r->BeginFrame({0.9f, 0.8f, 0.7f, 1});
      r->DrawTexture(white, {}, {10, 5, 40, 30}, {0.2f, 1, 0.5f, 1});
      r->BeginLayer(layer, {0.15f, 0.2f, 0.3f, 1});
      r->FillRect({3, 2, 9, 7}, {0.8f, 0.5f, 0.2f, 1}, BlendMode::Additive);
      r->FillRect({14, 6, 5, 8}, {0.3f, 0.9f, 0.6f, 1}, BlendMode::Additive);
      r->EndLayer();
      r->PushClipRect({4, 3, 80, 44});
      r->DrawLayer(layer, {0, 0, static_cast<float>(c.w), static_cast<float>(c.h)}, BlendMode::Multiply);
      r->PopClipRect();
      return r->ReadPixels();
    };
    r->setOnePassMultiply(false);
    auto sdl = draw();
    r->setOnePassMultiply(true);
    auto onePass = draw();
    ASSERT_EQ(onePass.size(), sdl.size());
    int worst = 0;
    for (std::size_t i = 0; i < sdl.size(); ++i)
      if (i % 4 != 3) worst = std::max(worst, std::abs(onePass[i] - sdl[i]));
    EXPECT_LE(worst, c.tolerance) << c.w << " x " << c.h;
    EXPECT_EQ(onePass[(2 * c.w + 2) * 4], sdl[(2 * c.w + 2) * 4]) << "outside the clip nothing changes";
  }
}

// The software renderer's own light map gives the pixels of the light map drawn into a layer and multiplied:
// pools inside, across the map's edges and outside it, tinted and faint, stacked, at own size and scaled, over a
// screen whose clip cuts the multiply, on an even and an uneven map.
TEST(Renderer2D, OwnLightMapMatchesTheLayerDrawnAndMultiplied) {
  std::vector<std::uint8_t> px;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      int d = (x - 8) * (x - 8) + (y - 8) * (y - 8);
      px.insert(px.end(), {255, static_cast<std::uint8_t>(200 + x), 255, static_cast<std::uint8_t>(d < 64 ? 255 - d * 4 : 0)});
    }
  TextureHandle light = TextureHandle::Create(16, 16, px);
  TextureHandle picture = Solid(4, 4, 250, 240, 230);
  const std::vector<Renderer2D::LightPool> pools = {
      {{3.4f, 2.2f, 9.7f, 9.7f}, {1, 0.9f, 0.6f, 1}},     {{3.4f, 2.2f, 9.7f, 9.7f}, {1, 0.9f, 0.6f, 0.4f}},
      {{-4.6f, 8.1f, 12, 12}, {0.3f, 1, 0.5f, 0.8f}},    {{15.5f, -3.2f, 16, 16}, {1, 1, 1, 1}},
      {{30, 30, 5, 5}, {1, 1, 1, 1}},                      {{10.2f, 5.9f, 3.1f, 2.7f}, {0.5f, 0.5f, 1, 0.2f}},
  };
  for (Vec2i screen : {Vec2i{96, 56}, Vec2i{96, 54}}) {
    auto r = Headless(screen.x, screen.y);
    int layer = r->CreateLayer({24, 14});
    auto draw = [&] {
      r->BeginFrame({0.1f, 0.1f, 0.1f, 1});
      r->DrawTexture(picture, {}, {0, 0, static_cast<float>(screen.x), static_cast<float>(screen.y)});
      r->PushClipRect({5, 3, 80, 44});
      r->DrawLightMap(layer, {0.15f, 0.2f, 0.3f, 1}, light, pools,
                      {0, 0, static_cast<float>(screen.x), static_cast<float>(screen.y)});
      r->PopClipRect();
      return r->ReadPixels();
    };
    r->setKeepStretched(false);
    auto layered = draw();
    r->setKeepStretched(true);
    EXPECT_EQ(draw(), layered) << screen.x << "x" << screen.y;
    EXPECT_EQ(draw(), layered) << screen.x << "x" << screen.y << ", drawn again from what was kept";
  }
}

TEST(Renderer2D, BlendModesCombineAsNamed) {
  auto r = Headless();
  r->BeginFrame({0.2f, 0.2f, 0.2f, 1});
  TextureHandle white = Solid(4, 4, 255, 255, 255);
  r->DrawTexture(white, {}, {0, 0, 8, 8}, {1, 0, 0, 0.5f});                    // normal: halfway to red
  r->DrawTexture(white, {}, {10, 0, 8, 8}, {0.4f, 0.4f, 0.4f, 1}, 0, {-1, -1}, false, false, BlendMode::Additive);
  r->DrawTexture(white, {}, {20, 0, 8, 8}, {0.5f, 0.5f, 0.5f, 1}, 0, {-1, -1}, false, false, BlendMode::Multiply);
  EXPECT_TRUE(Near(r->ReadPixel(4, 4), {0.6f, 0.1f, 0.1f, 1}));
  EXPECT_TRUE(Near(r->ReadPixel(14, 4), {0.6f, 0.6f, 0.6f, 1}));
  EXPECT_TRUE(Near(r->ReadPixel(24, 4), {0.1f, 0.1f, 0.1f, 1}));
  EXPECT_TRUE(Near(r->ReadPixel(40, 40), {0.2f, 0.2f, 0.2f, 1}));
}

TEST(Renderer2D, FlipsAndSourceRectPickTheRightTexels) {
  auto r = Headless();
  // Left half red, right half blue.
  std::vector<std::uint8_t> px;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) px.insert(px.end(), {std::uint8_t(x == 0 ? 255 : 0), 0, std::uint8_t(x == 1 ? 255 : 0), 255});
  auto t = TextureHandle::Create(2, 2, px, TextureFilter::Nearest);
  r->BeginFrame();
  r->DrawTexture(t, {}, {0, 0, 20, 20});
  r->DrawTexture(t, {}, {30, 0, 20, 20}, {}, 0, {-1, -1}, true);
  r->DrawTexture(t, {1, 0, 1, 2}, {0, 30, 10, 10});
  EXPECT_TRUE(Near(r->ReadPixel(3, 10), {1, 0, 0, 1}));
  EXPECT_TRUE(Near(r->ReadPixel(33, 10), {0, 0, 1, 1}));
  EXPECT_TRUE(Near(r->ReadPixel(5, 35), {0, 0, 1, 1}));
}

TEST(Renderer2D, RotationIsCounterClockwiseOnScreen) {
  auto r = Headless(60, 60);
  r->BeginFrame();
  // A bar pointing right, turned 90 degrees counter-clockwise about its left end, points up.
  r->DrawTexture(Solid(2, 2, 255, 255, 255), {}, {30, 28, 20, 4}, {}, 90, {0, 2});
  EXPECT_GT(r->ReadPixel(30, 18).r, 0.9f);
  EXPECT_LT(r->ReadPixel(30, 42).r, 0.1f);
  EXPECT_LT(r->ReadPixel(45, 30).r, 0.1f);
}

TEST(Renderer2D, ClipRectsNestAndEmptyClipHidesAll) {
  auto r = Headless();
  r->BeginFrame();
  r->PushClipRect({0, 0, 20, 20});
  r->PushClipRect({10, 10, 40, 40});
  r->FillRect({0, 0, 64, 48}, {1, 1, 1, 1});
  r->PopClipRect();
  r->PushClipRect({40, 0, 0, 0});
  r->FillRect({0, 0, 64, 48}, {0, 1, 0, 1});
  r->PopClipRect();
  r->PopClipRect();
  EXPECT_TRUE(Near(r->ReadPixel(15, 15), {1, 1, 1, 1}));
  EXPECT_TRUE(Near(r->ReadPixel(5, 5), {0, 0, 0, 1}));
  EXPECT_TRUE(Near(r->ReadPixel(25, 25), {0, 0, 0, 1}));
  EXPECT_TRUE(Near(r->ReadPixel(40, 5), {0, 0, 0, 1}));
}

TEST(Renderer2D, LinesAndCirclesCoverTheirShapes) {
  auto r = Headless();
  r->BeginFrame();
  r->DrawLine({5, 10}, {55, 10}, {1, 0, 0, 1}, 4);
  r->FillCircle({20, 32}, 8, {0, 1, 0, 1});
  r->DrawPolyline({{40, 25}, {55, 25}, {55, 40}, {40, 40}}, {0, 0, 1, 1}, 2, true);
  EXPECT_GT(r->ReadPixel(30, 10).r, 0.9f);
  EXPECT_LT(r->ReadPixel(30, 14).r, 0.1f);
  EXPECT_GT(r->ReadPixel(20, 32).g, 0.9f);
  EXPECT_LT(r->ReadPixel(20, 43).g, 0.1f);
  EXPECT_GT(r->ReadPixel(40, 32).b, 0.5f);  // closing edge of the loop
  EXPECT_LT(r->ReadPixel(47, 32).b, 0.1f);  // hollow inside
}

TEST(Renderer2D, TextIsDrawnAlignedAndCached) {
  auto font = Font::Default();
  auto r = Headless(200, 60);
  Vec2 size = r->MeasureText(*font, 20, "Hello");
  EXPECT_GT(size.x, 20);
  EXPECT_GT(size.y, 15);
  for (int frame = 0; frame < 3; ++frame) {
    r->BeginFrame();
    r->DrawText(*font, 20, "Hello", {0, 0, 200, 60}, {1, 1, 1, 1}, {TextAlignH::Right, TextAlignV::Bottom});
    r->EndFrame();
  }
  EXPECT_EQ(r->CachedTextCount(), 1u);
  r->BeginFrame();
  r->DrawText(*font, 20, "Hello", {0, 0, 200, 60}, {1, 1, 1, 1}, {TextAlignH::Right, TextAlignV::Bottom});
  auto px = r->ReadPixels();
  int minX = 200, minY = 60;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 200; ++x)
      if (px[(y * 200 + x) * 4] > 128) { minX = std::min(minX, x); minY = std::min(minY, y); }
  EXPECT_GT(minX, 200 - size.x - 4);
  EXPECT_GT(minY, 60 - size.y - 4);
}

TEST(Renderer2D, WrappingBreaksAtSpacesAndHonoursLineBreaks) {
  auto font = Font::Default();
  float one = font->Measure(16, "word").y;
  EXPECT_EQ(font->LayoutLines(16, "a\nb\n\nc", 0).size(), 4u);
  auto lines = font->LayoutLines(16, "one two three four five", font->TextWidth(16, "one two") + 1);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0].text, "one two");
  for (auto& l : lines) EXPECT_LE(l.width, font->TextWidth(16, "one two") + 1);
  // A word longer than the line is split rather than overflowing.
  auto split = font->LayoutLines(16, "abcdefghijklmnop", font->TextWidth(16, "abcd"));
  EXPECT_GT(split.size(), 2u);
  EXPECT_GT(font->Measure(16, "one two three four five", font->TextWidth(16, "one two") + 1).y, 2 * one);
}

TEST(Renderer2D, NineSliceKeepsCornersAndStretchesTheMiddle) {
  // 9 x 9 texture: a red 3-pixel frame around a green middle.
  std::vector<std::uint8_t> px;
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x) {
      bool frame = x < 3 || x > 5 || y < 3 || y > 5;
      px.insert(px.end(), {std::uint8_t(frame ? 255 : 0), std::uint8_t(frame ? 0 : 255), 0, 255});
    }
  auto t = TextureHandle::Create(9, 9, px, TextureFilter::Nearest);
  auto r = Headless(64, 48);
  r->BeginFrame();
  r->DrawNineSlice(t, {0, 0, 60, 30}, {3, 3, 3, 3}, {}, 2);  // borders drawn 6 pixels wide
  EXPECT_TRUE(Near(r->ReadPixel(4, 15), {1, 0, 0, 1}));
  EXPECT_TRUE(Near(r->ReadPixel(7, 15), {0, 1, 0, 1}));
  EXPECT_TRUE(Near(r->ReadPixel(55, 15), {1, 0, 0, 1}));
  EXPECT_TRUE(Near(r->ReadPixel(30, 4), {1, 0, 0, 1}));
  EXPECT_TRUE(Near(r->ReadPixel(30, 15), {0, 1, 0, 1}));
  // Smaller than its borders: the borders shrink to fit instead of overlapping.
  r->BeginFrame();
  r->DrawNineSlice(t, {0, 0, 8, 8}, {3, 3, 3, 3}, {}, 2);
  EXPECT_TRUE(Near(r->ReadPixel(1, 1), {1, 0, 0, 1}));
  EXPECT_TRUE(Near(r->ReadPixel(6, 6), {1, 0, 0, 1}));
  EXPECT_TRUE(Near(r->ReadPixel(9, 9), {0, 0, 0, 1}));
}

TEST(Renderer2D, ScreenshotWritesPngOfOutputSize) {
  auto r = Headless(96, 54);
  r->BeginFrame({0, 0, 1, 1});
  auto path = (std::filesystem::temp_directory_path() / "umb_render_shot.png").string();
  std::string err;
  ASSERT_TRUE(r->SaveScreenshot(path, &err)) << err;
  SDL_Surface* s = IMG_Load(path.c_str());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 96);
  EXPECT_EQ(s->h, 54);
  SDL_FreeSurface(s);
  std::filesystem::remove(path);
  EXPECT_FALSE(r->SaveScreenshot("/nonexistent-dir/x.png", &err));
  EXPECT_FALSE(err.empty());
}

TEST(Renderer2D, MultiplyLayerDarkensAndAdditiveLightsIt) {
  auto r = Headless();
  int layer = r->CreateLayer({16, 12});
  r->BeginFrame({1, 1, 1, 1});
  r->BeginLayer(layer, {0.25f, 0.25f, 0.25f, 1});
  r->FillRect({0, 0, 8, 12}, {0.5f, 0.5f, 0.5f, 1}, BlendMode::Additive);
  r->EndLayer();
  r->DrawLayer(layer, {0, 0, 64, 48}, BlendMode::Multiply);
  EXPECT_TRUE(Near(r->ReadPixel(5, 20), {0.75f, 0.75f, 0.75f, 1}, 0.03f));
  EXPECT_TRUE(Near(r->ReadPixel(60, 20), {0.25f, 0.25f, 0.25f, 1}, 0.03f));
}

}  // namespace
}  // namespace umb
