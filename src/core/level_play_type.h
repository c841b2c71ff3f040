#pragma once
#include <cstdint>

namespace umb {

/// How the current level is being played.
enum class LevelPlayType : std::int32_t {
  Normal = 0,  // one of the built-in levels 0..99
  Editor = 1,  // test play of the level open in the editor
  Online = 2,  // a shared level downloaded from the online service
};

}  // namespace umb
