#pragma once
#include "platform/ui/image.h"

namespace umb {

/// The default look: dark rounded panels with a thin light border, bright accents, light text.
/// Sprites are drawn in code at twice the detail of canvas units (pixelsPerUnit 2) and 9-sliced.
struct UiStyle {
  static constexpr Rgba kPanel{0.05f, 0.07f, 0.11f, 1.0f};  // opaque: text behind a window must not read through it
  static constexpr Rgba kPanelRaised{0.10f, 0.13f, 0.19f, 0.92f};
  static constexpr Rgba kBorder{0.62f, 0.82f, 1.0f, 0.45f};
  static constexpr Rgba kText{0.93f, 0.97f, 1.0f, 1};
  static constexpr Rgba kTextDim{0.60f, 0.68f, 0.78f, 1};
  static constexpr Rgba kAccent{0.20f, 0.82f, 1.0f, 1};      // cyan glow
  static constexpr Rgba kAccentWarm{1.0f, 0.62f, 0.22f, 1};  // amber
  static constexpr Rgba kAccentGood{0.38f, 1.0f, 0.55f, 1};  // green
  static constexpr Rgba kAccentBad{1.0f, 0.38f, 0.45f, 1};   // red
  static constexpr Rgba kTrackOff{0.22f, 0.26f, 0.33f, 1};
  static constexpr Rgba kSelection{1.0f, 0.92f, 0.35f, 1};   // keyboard focus frame
  static constexpr float kRadius = 12;                        // canvas units

  /// A filled rounded rectangle (white, tinted by the image colour), 9-sliced.
  static const UiSprite& RoundedFill();
  /// The border ring of the same shape, 9-sliced.
  static const UiSprite& RoundedOutline();
  /// A soft glow ring for focus and accents, 9-sliced.
  static const UiSprite& GlowOutline();
  /// A filled circle (switch knobs, radio marks, page dots).
  static const UiSprite& Circle();
  /// A check mark and a down-pointing chevron (toggles, drop-downs).
  static const UiSprite& Check();
  static const UiSprite& Chevron();

  /// Sets an image to the rounded look (sliced).
  static void MakeRounded(Image* image, Rgba color);
};

}  // namespace umb
