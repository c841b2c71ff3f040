#pragma once
#include <memory>
#include <string>

#include "platform/render/font.h"
#include "platform/render/render_types.h"
#include "platform/ui/graphic.h"

namespace umb {

/// A block of text in the rectangle: TrueType through the renderer, line breaks at "\n", optional wrapping
/// and best fit (shrinks the size until the text fits, down to minFontSize).
class Text : public Graphic {
 public:
  std::string text;
  float fontSize = 24;  ///< canvas units
  bool bold = false;
  TextAlignH alignH = TextAlignH::Left;
  TextAlignV alignV = TextAlignV::Top;
  bool wrap = true;
  float lineSpacing = 1.0f;
  bool bestFit = false;
  float minFontSize = 10;

  Text() { raycastTarget = false; }
  void SetText(std::string t) { text = std::move(t); }
  void SetAlignment(TextAlignH h, TextAlignV v) { alignH = h; alignV = v; }

  void Draw(const UiDrawContext& ctx) override;
  bool DescribeLook(LookHash& hash) const override;
  /// Natural size in canvas units; with width > 0 and wrapping on, lines wrap at that width.
  Vec2 PreferredSize(float width) const override;
  /// The font size actually used in a rectangle of this size (best fit applied).
  float FittedFontSize(Vec2 size) const;
  /// Width in canvas units of the first `bytes` bytes of one line at the current size (caret placement).
  float PrefixWidth(const std::string& line, std::size_t bytes) const;
  float LineHeight() const;

  /// The font used; nullptr when the system has no font (then nothing is drawn and sizes are zero).
  Font* font() const;
};

}  // namespace umb
