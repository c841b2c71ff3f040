#pragma once
#include <string>

namespace umb {

/// The picture of a stored level document: the level built as for play and drawn whole by the game's preview
/// painter, framed on its walls and items. It builds untrusted documents, so the server runs it only in the
/// verifier's sandboxed child.
class LevelPicture {
 public:
  static constexpr int kMinSide = 64;
  static constexpr int kMaxSide = 1600;

  /// The PNG bytes of the picture, `width` x `height` pixels; empty with `error` set when the document does
  /// not build or the size is out of range.
  static std::string Png(const std::string& storedText, int width, int height, std::string* error);
};

}  // namespace umb
