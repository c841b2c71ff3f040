#pragma once
#include <string>
#include <string_view>

#include "level/level_document.h"

namespace umb {

/// The stored form of a level: CompressionString of the wrapper {"dt": map, "v": 1, "k": digest}.
class LevelDocumentCodec {
 public:
  /// Wraps and signs a map object and returns its stored text.
  static std::string Encode(const OrderedJson& mapObject);
  /// Unpacks a stored text and checks its digest; `dt` receives the map object only when all is well.
  /// Refuses (false, with a reason) anything past the limits, not base64/gzip/JSON, or not signed with our keys.
  static bool Decode(std::string_view stored, const LevelLimits& limits, OrderedJson& dt, std::string* error = nullptr);
  /// Decode followed by the typed, bounds-checked read of the map object; the same answer as the two steps,
  /// but a canonical text (every text the game writes) is read straight into the typed form.
  static bool DecodeDocument(std::string_view stored, const LevelLimits& limits, MapDocument& doc,
                             std::string* error = nullptr);
  /// The digest of the map a stored text holds, over the map written in canonical form (what a run is recorded
  /// against), or empty when Decode would refuse the text. A canonical text is not parsed into a tree for it.
  static std::string MapDigest(std::string_view stored, const LevelLimits& limits);

 private:
  /// Decode after the inflate: the full parse and the digest over the map written again in canonical form.
  static bool DecodeText(const std::string& text, const LevelLimits& limits, OrderedJson& dt, std::string* error);
};

}  // namespace umb
