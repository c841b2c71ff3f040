/*
 * Keeps the one connected store and runs the editor's level and recovery calls through it. Reads
 * fall back to an empty string and writes to false when the id is empty, no store is connected or
 * the store fails.
 */
#include "editor/core/level_file_store.h"

#include "platform/log/debug.h"

namespace umb {

namespace {
// A static inside a function is built on first use, so Connect works even during start-up of other
// statics.
std::shared_ptr<LevelFileStore>& Slot() {
  static std::shared_ptr<LevelFileStore> store;
  return store;
}
LevelFileStore* Checked(const char* what) {
  LevelFileStore* s = Slot().get();
  if (!s) Debug::Log(std::string("LevelFileStore not connected: ") + what);
  return s;
}
}  // namespace

// Replaces any earlier store; connecting null disconnects it.
void LevelFileStore::Connect(std::shared_ptr<LevelFileStore> store) { Slot() = std::move(store); }
LevelFileStore* LevelFileStore::Get() { return Slot().get(); }

std::string LevelFileStore::ReadLevel(const std::string& levelId) {
  if (levelId.empty()) return {};
  LevelFileStore* s = Checked("read");
  // A missing file and an empty one look the same to the caller: both give "".
  return s ? s->Read(levelId).value_or(std::string()) : std::string();
}

bool LevelFileStore::SaveLevel(const std::string& levelId, const std::string& text) {
  if (levelId.empty()) return false;
  LevelFileStore* s = Checked("save");
  if (!s) return false;
  if (!s->Write(levelId, text)) {
    Debug::Log("Saving level " + levelId + " failed");
    return false;
  }
  return true;
}

bool LevelFileStore::WriteRecovery(const std::string& levelId, const std::string& text) {
  if (levelId.empty()) return false;
  LevelFileStore* s = Checked("recovery");
  if (!s) return false;
  if (!s->Write(RecoveryName(levelId), text)) {
    Debug::Log("Writing the recovery copy of level " + levelId + " failed");
    return false;
  }
  return true;
}

std::string LevelFileStore::ReadRecovery(const std::string& levelId) {
  LevelFileStore* s = levelId.empty() ? nullptr : Checked("recovery");
  return s ? s->Read(RecoveryName(levelId)).value_or(std::string()) : std::string();
}

void LevelFileStore::RemoveRecovery(const std::string& levelId) {
  // Uses Get and not Checked, so having no store is passed over without a log line.
  LevelFileStore* s = levelId.empty() ? nullptr : Get();
  if (s && s->ModifiedTime(RecoveryName(levelId))) s->Remove(RecoveryName(levelId));
}

bool LevelFileStore::HasNewerRecovery(const std::string& levelId) {
  LevelFileStore* s = levelId.empty() ? nullptr : Get();
  if (!s) return false;
  auto recovery = s->ModifiedTime(RecoveryName(levelId));
  if (!recovery) return false;
  auto level = s->ModifiedTime(levelId);
  // Equal times do not count as newer: with the level at 100, a copy at 100 gives false and one at
  // 101 true.
  return !level || *recovery > *level;
}

}  // namespace umb
