/*
 * Holds two process-wide factory slots, each empty until a caller assigns it through the returned
 * reference.
 */
#include "level/level_object_links.h"

namespace umb {

std::function<LevelMover*(GameObject*)>& LevelComponentFactories::Mover() {
  static std::function<LevelMover*(GameObject*)> f;
  return f;
}

std::function<LevelAutoRotator*(GameObject*)>& LevelComponentFactories::AutoRotator() {
  static std::function<LevelAutoRotator*(GameObject*)> f;
  return f;
}

}  // namespace umb
