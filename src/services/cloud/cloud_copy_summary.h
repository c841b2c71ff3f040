#pragma once
#include <string>

#include "persistence/user_data.h"

namespace umb {

/// What one copy of the player's progress holds, as the confirmation shows it beside the other copy.
struct CloudCopySummary {
  bool present = false;
  /// Why the copy cannot be loaded; empty when it can.
  std::string problem;
  int levelsDone = 0;
  int bestArea = 0;
  int orbs = 0;
  float playTime = 0;
  /// "yyyyMMddhhmmss" of the copy, or empty.
  std::string stamp;
  /// -1 when own levels do not travel.
  int ownLevels = -1;

  static CloudCopySummary Of(const UserData& data, const std::string& stamp, int ownLevels);
  /// This device's progress now; its date is the last write of the progress store.
  static CloudCopySummary Local(int ownLevels);

  bool Usable() const { return present && problem.empty(); }
  /// Ahead of `other` in anything the confirmation shows, so replacing this copy by `other` loses something.
  /// Own levels count only when asked: a load adds the cloud's levels to this device's and loses none.
  bool AheadOf(const CloudCopySummary& other, bool countOwnLevels) const;

  /// "YYYY/MM/DD hh:mm" of a "yyyyMMddhhmmss" stamp; the stamp itself when it is not one.
  static std::string DateText(const std::string& stamp);
};

/// Both sides of a save or load about to happen.
struct CloudPeek {
  bool isSave = false;
  CloudCopySummary local;
  CloudCopySummary cloud;
};

}  // namespace umb
