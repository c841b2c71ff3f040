/*
 * Finds a system font, opens it through SDL_ttf and measures or wraps text with it. Load and the
 * two defaults produce shared fonts, and each font caches its open faces by pixel size in _sizes.
 * Every measurement goes through AtSize, so a face is opened the first time its size is used.
 * LayoutLines does the line breaking by measuring candidate strings with TextWidth, and Measure
 * sums up its result.
 */
#include "platform/render/font.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <stdexcept>

namespace umb {

namespace {
// Incremented before use, so the first id is 1 and two fonts never share one, even for the same
// path.
std::atomic<std::uint64_t> g_nextFontId{0};

void EnsureTtf() {
  static std::once_flag once;
  std::call_once(once, [] {
    // A throw leaves the once flag unset, so the next call tries again.
    if (TTF_WasInit() == 0 && TTF_Init() != 0) throw std::runtime_error(std::string("TTF_Init: ") + TTF_GetError());
  });
}

// Byte length of the UTF-8 sequence starting with `c` (1 for stray continuation bytes).
std::size_t Utf8Len(unsigned char c) {
  // Only the lead byte is looked at, so a truncated sequence can give a length past the end of the
  // string; LayoutLines copes because substr clamps and its cut test uses >=.
  if (c >= 0xF0) return 4;
  if (c >= 0xE0) return 3;
  if (c >= 0xC0) return 2;
  return 1;
}
}  // namespace

std::string Font::FindSystemFont(bool bold) {
  namespace fs = std::filesystem;
  const char* known[] = {
      bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf" : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
      bold ? "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf" : "/usr/share/fonts/dejavu/DejaVuSans.ttf",
      bold ? "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf" : "/usr/share/fonts/TTF/DejaVuSans.ttf",
  };
  std::error_code ec;
  for (const char* p : known)
    if (fs::is_regular_file(p, ec)) return p;
  // Any TrueType face will do; prefer one whose name says what we want so the look stays close.
  std::vector<std::string> found;
  for (const char* root : {"/usr/share/fonts", "/usr/local/share/fonts"}) {
    if (!fs::is_directory(root, ec)) continue;
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
      if (ec) break;
      auto ext = it->path().extension().string();
      std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
      if (ext == ".ttf" && it->is_regular_file(ec)) found.push_back(it->path().string());
    }
  }
  // Directory order is unspecified; sorting by path first makes the stable sort below settle equal
  // scores the same way each time.
  std::sort(found.begin(), found.end());
  auto score = [bold](const std::string& p) {
    auto name = std::filesystem::path(p).filename().string();
    int s = 0;
    // When regular is wanted, DejaVuSans.ttf scores 4 + 2 = 6, while DejaVuSansMono-Bold.ttf
    // scores 4 - 1 = 3.
    if (name.find("Sans") != std::string::npos) s += 4;
    bool isBold = name.find("Bold") != std::string::npos;
    if (isBold == bold) s += 2;
    if (name.find("Oblique") != std::string::npos || name.find("Italic") != std::string::npos) s -= 3;
    if (name.find("Mono") != std::string::npos) s -= 1;
    return s;
  };
  std::stable_sort(found.begin(), found.end(), [&](auto& a, auto& b) { return score(a) > score(b); });
  return found.empty() ? std::string() : found.front();
}

std::shared_ptr<Font> Font::Load(const std::string& path) {
  EnsureTtf();
  std::shared_ptr<Font> font(new Font(path));
  // Opening one size now reports a bad file here instead of at the first measurement; the face
  // stays cached.
  if (!font->AtSize(16)) throw std::runtime_error("cannot open font " + path + ": " + TTF_GetError());
  return font;
}

std::shared_ptr<Font> Font::Default() {
  static std::shared_ptr<Font> font;
  // If the search or load throws, the pointer stays empty and a later call searches again.
  if (!font) {
    std::string path = FindSystemFont(false);
    if (path.empty()) throw std::runtime_error("no TrueType font found under /usr/share/fonts (install fonts-dejavu-core)");
    font = Load(path);
  }
  return font;
}

std::shared_ptr<Font> Font::DefaultBold() {
  static std::shared_ptr<Font> font;
  if (!font) {
    std::string path = FindSystemFont(true);
    font = path.empty() ? Default() : Load(path);
  }
  return font;
}

Font::Font(std::string path) : _path(std::move(path)), _id(++g_nextFontId) {}

Font::~Font() {
  // Fonts held in statics may outlive TTF_Quit at exit; closing then would touch freed FreeType state.
  if (TTF_WasInit())
    for (auto& [size, f] : _sizes)
      if (f) TTF_CloseFont(f);
}

TTF_Font* Font::AtSize(int sizePx) {
  sizePx = std::clamp(sizePx, 1, 512);
  auto it = _sizes.find(sizePx);
  if (it != _sizes.end()) return it->second;
  EnsureTtf();
  TTF_Font* f = TTF_OpenFont(_path.c_str(), sizePx);
  if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  // A failed open is cached as nullptr too, so that size is not tried again.
  _sizes[sizePx] = f;
  return f;
}

float Font::TextWidth(int sizePx, const std::string& line) {
  TTF_Font* f = AtSize(sizePx);
  if (!f || line.empty()) return 0;
  int w = 0, h = 0;
  if (TTF_SizeUTF8(f, line.c_str(), &w, &h) != 0) return 0;
  return static_cast<float>(w);
}

float Font::LineHeight(int sizePx, float lineSpacing) {
  TTF_Font* f = AtSize(sizePx);
  if (!f) return 0;
  return static_cast<float>(TTF_FontHeight(f)) * lineSpacing;
}

std::vector<Font::Line> Font::LayoutLines(int sizePx, const std::string& text, float wrapWidth) {
  std::vector<Line> lines;
  std::size_t start = 0;
  // Runs once more after a final "\n", so "a\n" gives "a" and an empty line, and empty text gives
  // one empty line.
  while (true) {
    std::size_t nl = text.find('\n', start);
    std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    // Drops the carriage return of Windows line ends.
    if (!para.empty() && para.back() == '\r') para.pop_back();
    if (wrapWidth <= 0 || TextWidth(sizePx, para) <= wrapWidth) {
      lines.push_back({para, TextWidth(sizePx, para)});
    } else {
      // Greedy word wrap; a word wider than the line is split between characters.
      std::string current;
      std::size_t i = 0;
      while (i < para.size()) {
        std::size_t sp = para.find(' ', i);
        std::string word = para.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
        // While the line is empty no space is put in front, so leading spaces vanish from a
        // wrapped paragraph.
        std::string candidate = current.empty() ? word : current + " " + word;
        if (TextWidth(sizePx, candidate) <= wrapWidth) {
          current = candidate;
        } else {
          if (!current.empty()) {
            lines.push_back({current, TextWidth(sizePx, current)});
            current.clear();
          }
          // With characters 10 pixels wide and a wrap width of 35, a ten-letter word gives pieces
          // of 3, 3 and 3, and the last letter stays in word.
          while (TextWidth(sizePx, word) > wrapWidth && word.size() > 1) {
            std::size_t cut = 0, next = 0;
            while (next < word.size()) {
              std::size_t n = next + Utf8Len(static_cast<unsigned char>(word[next]));
              // The first character is accepted even when too wide; without cut > 0 the piece
              // would be empty and the outer loop would never end.
              if (cut > 0 && TextWidth(sizePx, word.substr(0, n)) > wrapWidth) break;
              cut = next = n;
            }
            if (cut >= word.size()) break;
            lines.push_back({word.substr(0, cut), TextWidth(sizePx, word.substr(0, cut))});
            word = word.substr(cut);
          }
          // The remainder stays open so that following words can join it.
          current = word;
        }
        if (sp == std::string::npos) break;
        i = sp + 1;
      }
      lines.push_back({current, TextWidth(sizePx, current)});
    }
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return lines;
}

Vec2 Font::Measure(int sizePx, const std::string& text, float wrapWidth, float lineSpacing) {
  auto lines = LayoutLines(sizePx, text, wrapWidth);
  float w = 0;
  for (auto& l : lines) w = std::max(w, l.width);
  float lh = LineHeight(sizePx, lineSpacing);
  // Spacing applies between lines and not below the last: three lines of height 20 at spacing 1.5
  // give 2 * 30 + 20 = 80.
  float h = lines.empty() ? 0 : lh * (lines.size() - 1) + LineHeight(sizePx, 1.0f);
  return {w, h};
}

}  // namespace umb
