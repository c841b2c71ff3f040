#pragma once
#include <string>

#include "level/flat_json.h"
#include "level/level_document.h"

namespace umb {

/// The typed, bounds-checked read of a map object, from the full JSON tree (ReadMapDocument and friends in
/// level_document.h) or from a canonical text read flat. Both go through the one reading code, so they give
/// the same document and the same errors for the same text.
class MapDocumentReader {
 public:
  static bool Read(const FlatJson::Ref& dt, const LevelLimits& limits, MapDocument& out, std::string* error = nullptr);
};

}  // namespace umb
