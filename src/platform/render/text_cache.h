#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/math_types.h"
#include "platform/render/render_types.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace umb {

class Font;

/// One copy in a glow of a text: where it lies from the text's own place (whole pixels) and how opaque it is.
struct TextGlowCopy {
  int dx = 0, dy = 0;
  float alpha = 0;
  bool operator==(const TextGlowCopy&) const = default;
};

/// Strings rendered once to textures and reused, and glows made of them; what is not drawn for a while is
/// dropped (and the oldest when there are very many).
class TextCache {
 public:
  struct Block {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    Vec2i origin;  ///< where the text's own block lies inside a glow picture
  };
  ~TextCache() { Clear(); }

  /// The string as a white block whose alpha is the glyphs' coverage; null without a font size or memory.
  const Block* Get(SDL_Renderer* renderer, Font& font, int sizePx, const std::string& text, float wrap,
                   const TextLayout& layout, std::uint64_t frame);
  /// Copies of the string at `copies`, composed into one picture once: each pixel is covered as the copies
  /// blended one over another would cover it, so the glow is drawn with one copy however many it has.
  const Block* GetGlow(SDL_Renderer* renderer, Font& font, int sizePx, const std::string& text, float wrap,
                       const TextLayout& layout, const std::vector<TextGlowCopy>& copies, std::uint64_t frame);
  void Trim(std::uint64_t frame);
  void Clear();
  std::size_t size() const { return _entries.size(); }

 private:
  struct Entry {
    Block block;
    std::uint64_t lastUsed = 0;
  };
  static std::string KeyOf(Font& font, int sizePx, const std::string& text, float wrap, const TextLayout& layout);
  /// The lines laid out in one ARGB surface (white, coverage in alpha); null on failure.
  static SDL_Surface* RenderBlock(Font& font, int sizePx, const std::string& text, float wrap, const TextLayout& layout);
  std::unordered_map<std::string, Entry> _entries;
};

}  // namespace umb
