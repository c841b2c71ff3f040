#pragma once

namespace umb {

/// Brings saves of older game versions to the current progress scheme; each step runs once per save.
class DataHelper {
 public:
  static constexpr int VERSION_CHECK_NEW_REVIEW = 18;
  static constexpr int VERSION_CHECK_NEW_LEVEL_SYSTEM = 190203;

  static DataHelper& Instance();
  /// Run each time the main menu opens; a save already converted is left as it is.
  void convertOldData();

 private:
  DataHelper() = default;
  void UnlockByOldProgress();
};

}  // namespace umb
