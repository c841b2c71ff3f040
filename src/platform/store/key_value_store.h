#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;

namespace umb {

/// Persistent key-value store of ints, floats and strings in one SQLite file (WAL journal, synchronous=FULL).
/// Writes go to memory and are seen by reads at once; `Flush` commits them all in one transaction, so a kill
/// at any moment leaves the file at the last completed flush. Closing flushes.
/// Beside each value an optional check value can be kept: the hook for a guarded form built on top.
/// Main thread only.
class KeyValueStore {
 public:
  using Value = std::variant<int, float, std::string>;
  struct Entry {
    Value value;
    std::optional<std::string> check;  // present only for values written with SetChecked
  };

  /// Opens (creating if missing) the store file; null with `error` set when it cannot be used. `fileIsBroken`
  /// tells a file that is not a database or is corrupt from a passing failure (locked, no permission).
  /// A broken file is left as it is.
  static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& file, std::string* error = nullptr,
                                             bool* fileIsBroken = nullptr);
  /// Every key in memory (flushed or not), sorted.
  std::vector<std::string> Keys() const;
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  /// A value stored under another type reads as the default.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  /// Stores `value` with `check` beside it; a later plain Set drops the check.
  void SetChecked(std::string_view key, Value value, std::string check);
  std::optional<Entry> GetEntry(std::string_view key) const;

  /// Commits every change since the last flush; on failure nothing is lost and the changes stay pending.
  bool Flush(std::string* error = nullptr);
  bool HasPendingChanges() const { return _clearAll || !_pending.empty(); }
  const std::filesystem::path& File() const { return _file; }

 private:
  KeyValueStore(sqlite3* db, std::filesystem::path file);
  bool Load(std::string* error);
  void Put(std::string_view key, Entry entry);

  sqlite3* _db;
  std::filesystem::path _file;
  std::map<std::string, Entry, std::less<>> _values;
  std::map<std::string, std::optional<Entry>, std::less<>> _pending;  // nullopt: deleted
  bool _clearAll = false;
};

}  // namespace umb
