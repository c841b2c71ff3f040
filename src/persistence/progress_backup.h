#pragma once
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/store/key_value_store.h"

namespace umb {

/// The whole progress store as it was before a cloud load replaced it, kept in the profile folder so that the
/// load can be undone exactly (every key, value and check value). One backup at a time; a newer one replaces it.
class ProgressBackup {
 public:
  static constexpr std::string_view kFileName = "cloud_backup.json";

  /// Every entry of the store, in memory.
  using Snapshot = std::map<std::string, KeyValueStore::Entry, std::less<>>;
  static Snapshot Take();
  /// Makes the store hold exactly `snapshot` and flushes; false when the flush failed (the store then holds the
  /// snapshot in memory and keeps trying at the next flush).
  static bool Put(const Snapshot& snapshot);

  /// Writes `snapshot` with `extra` (what other parts need to undo their own changes) to kFileName atomically.
  static bool Save(const Snapshot& snapshot, const nlohmann::json& extra, std::string* error = nullptr);
  static bool Exists();
  /// Reads the kept backup; false with `error` set when it is missing or damaged (nothing changed then).
  static bool Read(Snapshot* snapshot, nlohmann::json* extra, std::string* error = nullptr);
  /// Removes the kept backup (true when none is left).
  static bool Discard(std::string* error = nullptr);
};

}  // namespace umb
