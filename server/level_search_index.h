#pragma once
#include <string>
#include <vector>

#include "server/sql_database.h"

namespace umb {

/// The word index of shared level names: one row per (word, level) with the level's date, so a search for
/// a word walks an index in date order instead of scanning the levels.
class LevelSearchIndex {
 public:
  static constexpr std::size_t kMaxWordsPerName = 16;
  static constexpr std::size_t kMaxQueryWords = 4;

  /// Lower-cased runs of letters and digits (bytes of UTF-8 letters count as letters), each once, in order.
  static std::vector<std::string> Words(const std::string& text);
  /// Replaces the level's rows with the words of `name` at `date`.
  static void Index(SqlSession& s, const std::string& levelId, const std::string& name, std::int64_t date);
  /// Indexes every level that has no rows yet (stores from before the index); returns how many.
  static int IndexMissing(SqlDatabase& db);
};

}  // namespace umb
