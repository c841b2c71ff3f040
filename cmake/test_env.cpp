// Linked into every test binary: tests run without a display or a sound card, and find the source tree, however
// they are started (ctest, by hand, a debugger). Values already in the environment win.
#include <cstdlib>

namespace {
const bool kTestEnvironment = [] {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("UMB_SOURCE_DIR", UMB_SOURCE_DIR, 0);
  return true;
}();
}  // namespace
