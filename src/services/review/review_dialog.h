#pragma once

namespace umb {

/// The review prompt. Its timing comes from the remote configuration: the first prompt after level
/// LEVEL_TO_SHOW, then every LEVEL_SHOW_INCREASE levels.
class ReviewDialog {
 public:
  static inline int LEVEL_TO_SHOW = 7;
  static inline int LEVEL_SHOW_INCREASE = 10;
};

}  // namespace umb
