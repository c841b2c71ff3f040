#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/page_cache.h"

namespace umb {

/// The encoded answers of the NEW and TOP lists, the encoded records of single levels and the stored level
/// files, kept in memory so that reading them costs no store access. Writers tell it what changed after their commit (LevelChanged);
/// a reader stores what it read only if nothing it covers changed since it began (the generation it took
/// before reading), so a stale read can never overwrite a newer invalidation.
class LevelCache {
 public:
  enum class List { New, Top };
  /// What a write did to one level; the same letters travel between processes (Announce / Apply).
  /// Record: a verified time joined the level's board (only the web pages show boards).
  enum class Change : char { Shared = 's', Downloaded = 'd', Counted = 'c', File = 'f', Record = 'r' };

  explicit LevelCache(std::size_t maxRecords = 50000, std::size_t maxFileBytes = 64 * 1024 * 1024)
      : _maxRecords(maxRecords), _maxFileBytes(maxFileBytes) {}

  std::shared_ptr<const std::string> ListAnswer(List list) const;
  std::uint64_t ListGeneration(List list) const;
  void StoreList(List list, std::shared_ptr<const std::string> answer, std::vector<std::string> ids,
                 std::uint64_t generation);

  /// The record's JSON text; an empty text when the level is known not to exist; nothing when unknown here.
  std::optional<std::string> Record(const std::string& id) const;
  std::uint64_t RecordGeneration(const std::string& id) const;
  void StoreRecord(const std::string& id, std::string encoded, std::uint64_t generation);

  /// A stored level file by its name; nothing when it is not held here (unknown names are not remembered).
  std::shared_ptr<const std::string> File(const std::string& name) const;
  std::uint64_t FileGeneration(const std::string& name) const;
  void StoreFile(const std::string& name, std::shared_ptr<const std::string> content, std::uint64_t generation);

  /// `id` is a level id, or a file name for Change::File.
  void LevelChanged(const std::string& id, Change change);
  /// The announcement that tells other processes about LevelChanged, and its reading there.
  static std::string Announcement(const std::string& id, Change change);
  void Apply(const std::string& announcement);

  /// While announcements may be missed (the store's feed is down) nothing is kept; either way all is dropped.
  void SetReliable(bool reliable);

  /// The rendered web pages, dropped by the same changes.
  PageCache& Pages() { return _pages; }

 private:
  static constexpr std::size_t kStripes = 64;
  static std::size_t Stripe(const std::string& id);

  struct ListEntry {
    std::shared_ptr<const std::string> answer;
    std::vector<std::string> ids;
    std::uint64_t generation = 0;
  };
  bool InList(const ListEntry& e, const std::string& id) const;
  void DropList(List list);

  mutable std::mutex _mutex;
  std::array<ListEntry, 2> _lists;
  std::array<std::uint64_t, kStripes> _recordGenerations{};
  std::unordered_map<std::string, std::string> _records;
  std::size_t _maxRecords;
  std::array<std::uint64_t, kStripes> _fileGenerations{};
  std::unordered_map<std::string, std::shared_ptr<const std::string>> _files;
  std::size_t _fileBytes = 0;
  std::size_t _maxFileBytes;
  bool _reliable = true;
  PageCache _pages;
};

}  // namespace umb
