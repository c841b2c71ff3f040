/*
 * Splits level names into search words and stores them as rows of level_words. Index deletes a
 * level's rows before it inserts the new ones, so it can run again for a level whose name or date
 * changed. IndexMissing passes it the levels that have no rows, all in one transaction.
 */
#include "server/level_search_index.h"

#include <algorithm>

namespace umb {

std::vector<std::string> LevelSearchIndex::Words(const std::string& text) {
  std::vector<std::string> words;
  std::string current;
  auto flush = [&] {
    // With "Lava Cave 2 lava" the second "lava" is dropped, which leaves lava, cave and 2.
    if (!current.empty() && std::find(words.begin(), words.end(), current) == words.end() &&
        words.size() < kMaxWordsPerName)
      words.push_back(current);
    current.clear();
  };
  for (unsigned char c : text) {
    if (c >= 'A' && c <= 'Z') current += static_cast<char>(c - 'A' + 'a');
    else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c >= 0x80) current += static_cast<char>(c);
    else flush();
  }
  // The last word has no separator after it to end it.
  flush();
  return words;
}

void LevelSearchIndex::Index(SqlSession& s, const std::string& levelId, const std::string& name, std::int64_t date) {
  s.Exec("DELETE FROM level_words WHERE level_id = ?", {levelId});
  for (const auto& w : Words(name))
    s.Exec("INSERT INTO level_words (word, level_id, date) VALUES (?, ?, ?) ON CONFLICT DO NOTHING", {w, levelId, date});
}

int LevelSearchIndex::IndexMissing(SqlDatabase& db) {
  int count = 0;
  db.Transaction([&](SqlSession& s) {
    auto r = s.Exec(
        "SELECT l.id, l.name, l.date FROM levels l"
        " WHERE NOT EXISTS (SELECT 1 FROM level_words w WHERE w.level_id = l.id)");
    for (const auto& row : r.rows) {
      Index(s, ColumnText(row, 0), ColumnText(row, 1), ColumnInt(row, 2));
      ++count;
    }
  });
  return count;
}

}  // namespace umb
