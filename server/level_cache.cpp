/*
 * Keeps list answers, level records and file contents in memory behind one mutex, guarded by
 * generation counters. A reader takes the generation, reads the store, then offers its result; the
 * Store methods drop it if LevelChanged or SetReliable raised the counter meanwhile. Changes made
 * in other processes arrive as text through Apply, which leads to the same invalidation.
 */
#include "server/level_cache.h"

#include <algorithm>
#include <functional>

namespace umb {

// Ids share a fixed set of counters, so these need no growth or cleanup. A change to one id can
// refuse the pending store of another in the same stripe, which only costs another read.
std::size_t LevelCache::Stripe(const std::string& id) { return std::hash<std::string>{}(id) % kStripes; }

std::shared_ptr<const std::string> LevelCache::ListAnswer(List list) const {
  std::lock_guard lock(_mutex);
  return _lists[static_cast<int>(list)].answer;
}

std::uint64_t LevelCache::ListGeneration(List list) const {
  std::lock_guard lock(_mutex);
  return _lists[static_cast<int>(list)].generation;
}

void LevelCache::StoreList(List list, std::shared_ptr<const std::string> answer, std::vector<std::string> ids,
                           std::uint64_t generation) {
  std::lock_guard lock(_mutex);
  ListEntry& e = _lists[static_cast<int>(list)];
  if (!_reliable || e.generation != generation) return;
  e.answer = std::move(answer);
  e.ids = std::move(ids);
}

std::optional<std::string> LevelCache::Record(const std::string& id) const {
  std::lock_guard lock(_mutex);
  auto it = _records.find(id);
  if (it == _records.end()) return std::nullopt;
  return it->second;
}

std::uint64_t LevelCache::RecordGeneration(const std::string& id) const {
  std::lock_guard lock(_mutex);
  return _recordGenerations[Stripe(id)];
}

void LevelCache::StoreRecord(const std::string& id, std::string encoded, std::uint64_t generation) {
  std::lock_guard lock(_mutex);
  if (!_reliable || _recordGenerations[Stripe(id)] != generation) return;
  if (_records.size() >= _maxRecords) _records.clear();  // rare; a full reload beats tracking age
  _records[id] = std::move(encoded);
}

std::shared_ptr<const std::string> LevelCache::File(const std::string& name) const {
  std::lock_guard lock(_mutex);
  auto it = _files.find(name);
  return it == _files.end() ? nullptr : it->second;
}

std::uint64_t LevelCache::FileGeneration(const std::string& name) const {
  std::lock_guard lock(_mutex);
  return _fileGenerations[Stripe(name)];
}

void LevelCache::StoreFile(const std::string& name, std::shared_ptr<const std::string> content, std::uint64_t generation) {
  std::lock_guard lock(_mutex);
  if (!_reliable || _fileGenerations[Stripe(name)] != generation || !content) return;
  if (_fileBytes + content->size() > _maxFileBytes) {
    _files.clear();
    _fileBytes = 0;
  }
  auto [it, fresh] = _files.try_emplace(name, content);
  // When the name was already held, the old content's size leaves the total before the new one is
  // added: replacing 300 bytes by 500 in a total of 1000 gives 1200.
  if (!fresh) _fileBytes -= it->second->size();
  it->second = std::move(content);
  _fileBytes += it->second->size();
}

bool LevelCache::InList(const ListEntry& e, const std::string& id) const {
  return std::find(e.ids.begin(), e.ids.end(), id) != e.ids.end();
}

// Callers hold _mutex. The generation rises even when no answer is held, since a reader may be
// building one right now.
void LevelCache::DropList(List list) {
  ListEntry& e = _lists[static_cast<int>(list)];
  e.answer.reset();
  e.ids.clear();
  ++e.generation;
}

void LevelCache::LevelChanged(const std::string& id, Change change) {
  if (change != Change::File) _pages.LevelChanged(id);
  if (change == Change::Record) return;
  std::lock_guard lock(_mutex);
  if (change == Change::File) {
    ++_fileGenerations[Stripe(id)];
    if (auto it = _files.find(id); it != _files.end()) {
      _fileBytes -= it->second->size();
      _files.erase(it);
    }
    return;
  }
  // Raised along with the erase, so a reader that loaded the old record before this change cannot
  // put it back.
  ++_recordGenerations[Stripe(id)];
  _records.erase(id);
  ListEntry& fresh = _lists[static_cast<int>(List::New)];
  ListEntry& top = _lists[static_cast<int>(List::Top)];
  // A new or re-shared level heads NEW and may enter TOP; a counted download can move any level into TOP;
  // other counts change only the lists that show the level.
  bool newChanges = change == Change::Shared || !fresh.answer || InList(fresh, id);
  // Without an answer there are no ids to search, so a list being read now might show the level;
  // dropping it refuses that read's StoreList.
  bool topChanges = change != Change::Counted || !top.answer || InList(top, id);
  if (newChanges) DropList(List::New);
  if (topChanges) DropList(List::Top);
}

std::string LevelCache::Announcement(const std::string& id, Change change) {
  return std::string(1, static_cast<char>(change)) + ":" + id;
}

void LevelCache::Apply(const std::string& announcement) {
  // The shortest accepted form is a letter, a colon and one id character, as in d:x.
  if (announcement.size() < 3 || announcement[1] != ':') return SetReliable(true);  // unknown: drop everything
  char c = announcement[0];
  Change change = c == 's'   ? Change::Shared
                  : c == 'd' ? Change::Downloaded
                  : c == 'f' ? Change::File
                  : c == 'r' ? Change::Record
                             : Change::Counted;
  LevelChanged(announcement.substr(2), change);
}

void LevelCache::SetReliable(bool reliable) {
  _pages.SetReliable(reliable);
  std::lock_guard lock(_mutex);
  _reliable = reliable;
  DropList(List::New);
  DropList(List::Top);
  // Raising the counters also refuses reads begun before the switch, which may predate a missed
  // announcement.
  for (auto& g : _recordGenerations) ++g;
  _records.clear();
  for (auto& g : _fileGenerations) ++g;
  _files.clear();
  _fileBytes = 0;
}

}  // namespace umb
