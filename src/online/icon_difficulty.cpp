/*
 * Draws four bar pictures in memory, shares them between marks and shows the one that a mean vote
 * selects. Awake settles the image and the pictures before it shows the picture for no votes.
 */
#include "online/icon_difficulty.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/render/texture.h"

namespace umb {
namespace {

constexpr int kW = 72, kH = 48;

// Three rising bars; the first `filled` are lit in the level's colour, the rest are dim outlines.
UiSprite Bars(int filled, Rgba lit) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(kW * kH * 4), 0);
  auto put = [&](int x, int y, Rgba c, float a) {
    std::size_t i = static_cast<std::size_t>((y * kW + x) * 4);
    px[i] = static_cast<std::uint8_t>(c.r * 255);
    px[i + 1] = static_cast<std::uint8_t>(c.g * 255);
    px[i + 2] = static_cast<std::uint8_t>(c.b * 255);
    px[i + 3] = static_cast<std::uint8_t>(std::clamp(a, 0.0f, 1.0f) * 255);
  };
  const Rgba dim{0.45f, 0.52f, 0.62f, 1};
  for (int b = 0; b < 3; ++b) {
    // Bars are 16 wide and 22 apart, and all end at row 43. The first spans columns 6 to 21 from
    // row 30, the last columns 50 to 65 from row 6.
    int x0 = 6 + b * 22, x1 = x0 + 16;
    int top = kH - 6 - (b + 1) * 12;
    for (int y = top; y < kH - 4; ++y)
      for (int x = x0; x < x1; ++x) {
        bool edge = x == x0 || x == x1 - 1 || y == top || y == kH - 5;
        if (b < filled) put(x, y, lit, 1);
        else if (edge) put(x, y, dim, 0.8f);
      }
  }
  UiSprite s;
  s.texture = TextureHandle::Create(kW, kH, std::move(px));
  s.pixelsPerUnit = 1;
  return s;
}

}  // namespace

const std::array<UiSprite, 4>& IconDifficulty::DefaultSprites() {
  // The static local makes the textures on the first call, and later calls share them.
  static const std::array<UiSprite, 4> sprites = {Bars(0, {}), Bars(1, {0.38f, 1.0f, 0.55f, 1}),
                                                  Bars(2, {1.0f, 0.85f, 0.3f, 1}), Bars(3, {1.0f, 0.38f, 0.45f, 1})};
  return sprites;
}

void IconDifficulty::Awake() {
  if (!image) image = GetComponent<Image>();
  // The first slot decides for all four: if it is empty, the whole set is replaced.
  if (!diffSprites[0].valid()) diffSprites = DefaultSprites();
  SetDifficult(0);
}

// Values below 1 fall through to 0, and so does NaN, because its comparisons are all false.
int IconDifficulty::PictureIndex(float val) {
  if (val >= 1 && val < 1.7f) return 1;
  if (val >= 1.7f && val < 2.6f) return 2;
  if (val >= 2.6f) return 3;
  return 0;
}

void IconDifficulty::SetDifficult(float val) {
  _shown = PictureIndex(val);
  if (image) image->sprite = diffSprites[static_cast<std::size_t>(_shown)];
}

}  // namespace umb
