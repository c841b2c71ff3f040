#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace umb {

/// The player's own levels (their records, files and verified flags) as the second cloud record, kept beside
/// the progress record. Fulfilled by the editor's level list.
class OwnLevelsCopy {
 public:
  virtual ~OwnLevelsCopy() = default;

  /// The record of every own level on this device; false with `error` when a level's file cannot be read.
  virtual bool Pack(nlohmann::json* record, std::string* error) = 0;
  /// The number of levels in this device's list.
  virtual int LocalCount() = 0;
  /// The number of levels a record holds, or -1 when it is not a whole record of Pack's form; `reason` says why.
  virtual int Count(const nlohmann::json& record, std::string* reason) = 0;
  /// What Undo needs to put back the files that Apply(record) would replace or add; reads only.
  virtual nlohmann::json PrepareUndo(const nlohmann::json& record) = 0;
  /// Writes the record's files and merges its records into the list (the store's writes are not flushed);
  /// false with `error` after the first file that could not be written.
  virtual bool Apply(const nlohmann::json& record, std::string* error) = 0;
  /// Puts back the files PrepareUndo saw; false with `error` when one could not be written.
  virtual bool Undo(const nlohmann::json& undo, std::string* error) = 0;
};

}  // namespace umb
