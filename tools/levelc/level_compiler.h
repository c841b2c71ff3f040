#pragma once
#include <string>

#include "level/level_document.h"
#include "tools/levelc/level_source.h"

namespace umb {

/// Turns a level source into the compiled level: the setting, the map object (the same form as an editor
/// document's "dt") and the template-only extras. Throws LevelSourceError naming the source line.
///
/// Compiled form: {"number", "intent", "setting": {"camera", "smooth", "offset", "gravity", "kill": [left,
/// right, top, bottom], "culling", "limit"}, "map": map object, "extras": [{"kind", "pos", "rot", "scale", ...}],
/// "size": [columns, rows]}. World positions put the grid origin at (0, 0).
class LevelCompiler {
 public:
  static OrderedJson Compile(const LevelSource& src, int number);
};

}  // namespace umb
