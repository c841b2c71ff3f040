#pragma once
#include <memory>
#include <string>

#include "platform/render/font.h"
#include "platform/render/renderer.h"

namespace umb {

/// Text placed in the world at its object's position (upright; the object's turn is not applied).
/// `characterSize` is the line height in world units, times the object's vertical scale.
class TextMesh : public Renderer {
 public:
  TextMesh();

  const std::string& text() const { return _text; }
  void setText(std::string text) { _text = std::move(text); }
  Rgba color() const { return _color; }
  void setColor(Rgba c) { _color = c; }
  float characterSize() const { return _characterSize; }
  void setCharacterSize(float s) { _characterSize = s; }
  /// Which point of the text block sits on the position, and how lines align within it.
  TextAlignH alignH() const { return _alignH; }
  TextAlignV alignV() const { return _alignV; }
  void setAlignment(TextAlignH h, TextAlignV v) { _alignH = h; _alignV = v; }
  /// Wrap width in world units (0: break only at "\n").
  void setWrapWidth(float w) { _wrapWidth = w; }
  float wrapWidth() const { return _wrapWidth; }
  void setBold(bool bold);
  void setFont(std::shared_ptr<Font> font) { _font = std::move(font); }
  bool additive() const { return _additive; }
  void setAdditive(bool v) { _additive = v; }

  /// Size of the text block in world units.
  Vec2 worldSize() const;
  BoundsBox bounds() const override;
  void Draw(RenderContext& context) override;

 private:
  float scaleY() const;
  std::shared_ptr<Font> _font;
  std::string _text;
  Rgba _color;
  float _characterSize = 0.5f;
  TextAlignH _alignH = TextAlignH::Center;
  TextAlignV _alignV = TextAlignV::Middle;
  float _wrapWidth = 0;
  bool _additive = false;
};

}  // namespace umb
