/*
 * Renders strings to white textures with the glyph coverage in alpha, and composes glows of
 * shifted copies into one picture, so that later draws only look up a key. Get and GetGlow both
 * build on RenderBlock and store their results in the same map, a glow under the text's key with
 * its copies appended. Failures are not stored, so a string that could not be made is tried again
 * on the next call. Returned blocks belong to the cache and last until Trim or Clear drops them.
 */
#include "platform/render/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/render/font.h"

namespace umb {

namespace {
constexpr std::uint64_t kKeepFrames = 120;
constexpr std::size_t kMaxEntries = 4096;
}  // namespace

// Takes from the layout just what RenderBlock reads, the horizontal alignment and line spacing;
// vertical alignment does not change the block. The wrap width is rounded to whole pixels, so
// 200.2 and 200.4 share an entry, broken into lines at whichever width came first.
std::string TextCache::KeyOf(Font& font, int sizePx, const std::string& text, float wrap, const TextLayout& layout) {
  char head[96];
  std::snprintf(head, sizeof head, "%llu|%d|%d|%d|%.3f|", static_cast<unsigned long long>(font.id()), sizePx,
                static_cast<int>(layout.alignH), static_cast<int>(std::lround(wrap)), layout.lineSpacing);
  return head + text;
}

SDL_Surface* TextCache::RenderBlock(Font& font, int sizePx, const std::string& text, float wrap,
                                    const TextLayout& layout) {
  TTF_Font* f = font.AtSize(sizePx);
  if (!f) return nullptr;
  auto lines = font.LayoutLines(sizePx, text, wrap);
  float lh = font.LineHeight(sizePx, layout.lineSpacing);
  // Rendered lines can be a pixel taller than the font's line height (descenders, underscores at small
  // sizes), so the block is sized from the real surfaces.
  std::vector<SDL_Surface*> rendered(lines.size(), nullptr);
  int bw = 1;
  // Lines start `lh` apart, but the last needs only its plain height: three lines with a step of
  // 24 and a height of 20 need 2 × 24 + 20 = 68 pixels.
  int bh = std::max(1, static_cast<int>(std::ceil(lh * (lines.size() - 1) + font.LineHeight(sizePx, 1.0f))));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // An empty line gets no surface but keeps its place, because y is worked out from the line's
    // index.
    if (lines[i].text.empty()) continue;
    rendered[i] = TTF_RenderUTF8_Blended(f, lines[i].text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered[i]) continue;
    bw = std::max(bw, rendered[i]->w);
    bh = std::max(bh, static_cast<int>(std::lround(lh * i)) + rendered[i]->h);
  }
  SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, bw, bh, 32, SDL_PIXELFORMAT_ARGB8888);
  if (block) SDL_FillRect(block, nullptr, 0);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SDL_Surface* s = rendered[i];
    if (!s) continue;
    if (block) {
      int x = 0;
      // In a block 100 wide, a line of 60 starts at 20 when centred and at 40 when aligned right.
      if (layout.alignH == TextAlignH::Center) x = (bw - s->w) / 2;
      else if (layout.alignH == TextAlignH::Right) x = bw - s->w;
      SDL_Rect d{x, static_cast<int>(std::lround(lh * i)), s->w, s->h};
      // Copies colour and alpha as they are. Blending onto the transparent black block would
      // darken the white of partly covered edges.
      SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
      SDL_BlitSurface(s, nullptr, block, &d);
    }
    // Reached even when the block could not be made, or the line surfaces would leak.
    SDL_FreeSurface(s);
  }
  return block;
}

const TextCache::Block* TextCache::Get(SDL_Renderer* renderer, Font& font, int sizePx, const std::string& text,
                                       float wrap, const TextLayout& layout, std::uint64_t frame) {
  std::string key = KeyOf(font, sizePx, text, wrap, layout);
  auto it = _entries.find(key);
  if (it == _entries.end()) {
    SDL_Surface* block = RenderBlock(font, sizePx, text, wrap, layout);
    if (!block) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, block);
    Block b{t, block->w, block->h, {0, 0}};
    SDL_FreeSurface(block);
    if (!t) return nullptr;
    it = _entries.emplace(key, Entry{b, frame}).first;
  }
  it->second.lastUsed = frame;
  return &it->second.block;
}

// Copies enter the key in the order given, so the same set in another order makes a second
// picture.
const TextCache::Block* TextCache::GetGlow(SDL_Renderer* renderer, Font& font, int sizePx, const std::string& text,
                                           float wrap, const TextLayout& layout,
                                           const std::vector<TextGlowCopy>& copies, std::uint64_t frame) {
  if (copies.empty()) return nullptr;
  std::string key = KeyOf(font, sizePx, text, wrap, layout) + "|glow";
  for (const auto& c : copies) {
    char part[48];
    std::snprintf(part, sizeof part, "|%d,%d,%.4f", c.dx, c.dy, c.alpha);
    key += part;
  }
  auto it = _entries.find(key);
  if (it == _entries.end()) {
    SDL_Surface* block = RenderBlock(font, sizePx, text, wrap, layout);
    if (!block) return nullptr;
    // Starting from zero keeps the text's own place inside the picture even if no copy lies there.
    // With dx of -2 and 3 and a block 50 wide, the picture is 55 wide and the text's origin is at
    // x = 2.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const auto& c : copies) {
      x0 = std::min(x0, c.dx), y0 = std::min(y0, c.dy);
      x1 = std::max(x1, c.dx), y1 = std::max(y1, c.dy);
    }
    const int bw = block->w, bh = block->h, gw = bw + x1 - x0, gh = bh + y1 - y0;
    // What each copy lets through, multiplied copy by copy: 1 - coverage. A copy's coverage is its glyph
    // coverage times its opacity, in the bytes SDL's blend would use.
    std::vector<float> through(static_cast<std::size_t>(gw) * gh, 1.0f);
    const auto* mask = static_cast<const std::uint8_t*>(block->pixels);
    for (const auto& c : copies) {
      // Two copies of opacity 0.5 over a solid glyph pixel: each has byte 128 and lets 127/255
      // through, together about 0.248, so the stored alpha is 192.
      const int alphaByte = static_cast<int>(std::lround(Clamp01(c.alpha) * 255));
      for (int y = 0; y < bh; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(mask + static_cast<std::size_t>(y) * block->pitch);
        // x0 and y0 are the smallest offsets, so no copy starts before the buffer, and gw and gh
        // leave room for the farthest one; the loop needs no bounds checks.
        float* out = through.data() + static_cast<std::size_t>(y + c.dy - y0) * gw + (c.dx - x0);
        for (int x = 0; x < bw; ++x) {
          int covered = static_cast<int>(row[x] >> 24) * alphaByte / 255;
          if (covered) out[x] *= 1.0f - covered / 255.0f;
        }
      }
    }
    SDL_FreeSurface(block);
    std::vector<Uint32> px(through.size());
    for (std::size_t i = 0; i < through.size(); ++i)
      px[i] = (static_cast<Uint32>(std::lround((1.0f - through[i]) * 255)) << 24) | 0x00FFFFFFu;
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, gw, gh);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, px.data(), gw * 4);
    it = _entries.emplace(key, Entry{Block{t, gw, gh, {-x0, -y0}}, frame}).first;
  }
  it->second.lastUsed = frame;
  return &it->second.block;
}

// An entry goes once it has been unused for more than 120 frames. Above 4096 entries, whatever was
// not used in this frame goes at once, not just the surplus. The age is unsigned, so `frame` must
// not run backwards.
void TextCache::Trim(std::uint64_t frame) {
  bool over = _entries.size() > kMaxEntries;
  for (auto it = _entries.begin(); it != _entries.end();) {
    if (frame - it->second.lastUsed > kKeepFrames || (over && it->second.lastUsed != frame)) {
      SDL_DestroyTexture(it->second.block.texture);
      it = _entries.erase(it);
    } else {
      ++it;
    }
  }
}

// Must run before the renderer is destroyed, as that frees its textures too.
void TextCache::Clear() {
  for (auto& [k, e] : _entries) SDL_DestroyTexture(e.block.texture);
  _entries.clear();
}

}  // namespace umb
