#pragma once

namespace umb {

/// The once-a-run merge of this device's list of finished shared levels with the player's list on the server.
/// The screens that lead to shared levels (and cloud saves and loads) call TrySync each time; only the first call
/// of a run syncs, unless it could not sign in, in which case the next call tries again.
class CompletedLevelsSync {
 public:
  /// Signed in: merges, and the merged list (even an empty one) becomes the local list. Not signed in: a
  /// silent sign-in first; if that fails, nothing more happens this time.
  static void TrySync();
  /// Whether this run's sync has been started (and not dropped for a failed sign-in).
  static bool Started() { return _synced; }
  /// Forgets the run's sync (a new run in tests).
  static void Reset() { _synced = false; }

 private:
  static void Sync();
  static inline bool _synced = false;
};

}  // namespace umb
