/*
 * Replaces the device's progress with a cloud copy in a way that can be taken back. Apply stores a
 * snapshot of the progress store and the level undo data as one backup before it writes anything
 * else, and puts both back if a later step fails. Undo reads that same backup on a later request
 * and drops it once everything is restored, while Discard drops it unused.
 */
#include "services/cloud/cloud_load_backup.h"

#include <optional>

#include "persistence/progress_backup.h"
#include "platform/log/debug.h"
#include "services/cloud/own_levels_copy.h"

namespace umb {
namespace {

struct KeptBackup {
  ProgressBackup::Snapshot snapshot;
  nlohmann::json extra;
};

// The backup of an earlier load, so that a load that fails half way leaves the older undo offer as it was.
std::optional<KeptBackup> Previous() {
  KeptBackup kept;
  if (!ProgressBackup::Exists() || !ProgressBackup::Read(&kept.snapshot, &kept.extra)) return std::nullopt;
  return kept;
}

void RestorePrevious(const std::optional<KeptBackup>& previous) {
  if (previous)
    ProgressBackup::Save(previous->snapshot, previous->extra);
  else
    ProgressBackup::Discard();
}

}  // namespace

bool CloudLoadBackup::Apply(const UserData& data, const nlohmann::json& levels, OwnLevelsCopy* ownLevels,
                            const std::string& stamp, std::string* error) {
  auto fail = [error](const std::string& why) {
    Debug::Log("Cloud: load not applied: " + why);
    if (error) *error = why;
    return false;
  };
  // Own levels take part when a connected list and a non-null record are both there; otherwise the
  // backup's "levels" entry is null and Undo passes over them.
  bool withLevels = ownLevels && !levels.is_null();
  std::optional<KeptBackup> previous = Previous();
  ProgressBackup::Snapshot before = ProgressBackup::Take();
  // This has to run before ownLevels->Apply, which overwrites the files it looks at.
  nlohmann::json undo = withLevels ? ownLevels->PrepareUndo(levels) : nlohmann::json();
  std::string why;
  if (!ProgressBackup::Save(before, {{"made", stamp}, {"levels", undo}}, &why))
    return fail("the game data on this device could not be kept for undo (" + why + ")");

  // Levels, store and the earlier backup are put back in turn; without an earlier backup,
  // RestorePrevious drops the new one.
  auto putBack = [&] {
    if (withLevels) ownLevels->Undo(undo, nullptr);
    ProgressBackup::Put(before);
    RestorePrevious(previous);
  };
  if (withLevels && !ownLevels->Apply(levels, &why)) {
    putBack();
    return fail("a level could not be written (" + why + ")");
  }
  if (!data.saveToLocal()) {
    putBack();
    return fail("the progress could not be written");
  }
  return true;
}

bool CloudLoadBackup::CanUndo() { return ProgressBackup::Exists(); }

bool CloudLoadBackup::Undo(OwnLevelsCopy* ownLevels, std::string* error) {
  auto fail = [error](const std::string& why) {
    Debug::Log("Cloud: undo failed: " + why);
    if (error) *error = why;
    return false;
  };
  ProgressBackup::Snapshot snapshot;
  nlohmann::json extra;
  std::string why;
  if (!ProgressBackup::Read(&snapshot, &extra, &why)) return fail(why);
  const nlohmann::json undo = extra.is_object() && extra.contains("levels") ? extra["levels"] : nlohmann::json();
  if (ownLevels && !undo.is_null() && !ownLevels->Undo(undo, &why)) return fail("a level could not be written back (" + why + ")");
  if (!ProgressBackup::Put(snapshot)) return fail("the progress store could not be written");
  // The restore has already succeeded here, so a backup that cannot be removed is logged and does
  // not turn the result into a failure.
  if (!ProgressBackup::Discard(&why)) Debug::Log("Cloud: the used backup could not be removed: " + why);
  return true;
}

void CloudLoadBackup::Discard() {
  std::string why;
  if (!ProgressBackup::Discard(&why)) Debug::Log("Cloud: the backup could not be removed: " + why);
}

}  // namespace umb
