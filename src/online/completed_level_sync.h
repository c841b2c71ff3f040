#pragma once

namespace umb {

/// The once-per-run merge of the finished online levels with the server's list. Triggered by the editor hub
/// each time it is shown and after each cloud save or load request.
class CompletedLevelSync {
 public:
  /// Nothing once a sync was started in this run. Otherwise signed in: sync, and the merged list (even "[]")
  /// becomes the local one. Signed out: a silent sign-in first; when that fails the next trigger tries again.
  static void TrySyncCompletedLevels();
  /// A sync was started in this run.
  static bool Synced() { return synced; }
  /// Forgets the sync of this run (a new run, in tests).
  static void Reset() { synced = false; }

 private:
  static inline bool synced = false;
};

}  // namespace umb
