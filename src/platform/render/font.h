#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/math_types.h"
#include "platform/render/render_types.h"

typedef struct _TTF_Font TTF_Font;

namespace umb {

/// A TrueType font file opened at any pixel size. Measuring needs no renderer, so layout works headless.
class Font {
 public:
  /// The regular system sans (DejaVu Sans, else the first TrueType font under /usr/share/fonts); throws
  /// std::runtime_error when the system has no usable font.
  static std::shared_ptr<Font> Default();
  /// The bold variant of the default font (the regular one when the system has no bold face).
  static std::shared_ptr<Font> DefaultBold();
  /// Opens a font file; throws std::runtime_error when it cannot be read.
  static std::shared_ptr<Font> Load(const std::string& path);
  /// Where Default() looks: a known list, then a search of /usr/share/fonts; empty when nothing is found.
  static std::string FindSystemFont(bool bold);

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& path() const { return _path; }
  std::uint64_t id() const { return _id; }

  /// One laid-out line: its UTF-8 text and pixel width.
  struct Line {
    std::string text;
    float width = 0;
  };
  /// Breaks text into lines at "\n" and, when wrapWidth > 0, at spaces so that each line fits the width.
  std::vector<Line> LayoutLines(int sizePx, const std::string& text, float wrapWidth);
  /// Width and height in pixels of the block; wrapWidth <= 0 means no wrapping.
  Vec2 Measure(int sizePx, const std::string& text, float wrapWidth = 0, float lineSpacing = 1.0f);
  float LineHeight(int sizePx, float lineSpacing = 1.0f);
  float TextWidth(int sizePx, const std::string& line);
  /// The open face at that size (sizes are clamped to 1..512); nullptr only on a broken font.
  TTF_Font* AtSize(int sizePx);

 private:
  explicit Font(std::string path);
  std::string _path;
  std::uint64_t _id;
  std::map<int, TTF_Font*> _sizes;
};

}  // namespace umb
