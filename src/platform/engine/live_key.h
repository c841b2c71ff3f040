#pragma once
#include <cstdint>

namespace umb {

/// Which object or component a reference means: a slot of the world's table and the generation it had when
/// the object took it. A slot is given again once its object is freed, with the next generation, so an old key
/// never matches a newer object, wherever that object lives in memory.
struct LiveKey {
  std::uint32_t slot = 0;  // 0: no object
  std::uint32_t generation = 0;
};

/// The key's object exists and has not been destroyed (the world's table answers; nothing is dereferenced).
bool IsLiveKey(LiveKey key);

}  // namespace umb
