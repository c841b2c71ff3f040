#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace umb {

/// Rendered web pages by path, kept like the level lists: a write drops what it may have changed and a
/// reader stores a page only if nothing it covers changed since it began (the generation taken before).
/// A level's own page depends on that level alone; every other page (the lists, a search, a player's
/// levels) on all levels, so any change drops them.
class PageCache {
 public:
  explicit PageCache(std::size_t maxBytes = 16 * 1024 * 1024) : _maxBytes(maxBytes) {}

  std::shared_ptr<const std::string> Page(const std::string& key) const;
  /// `level`: the id a level page shows; empty for a page over many levels.
  std::uint64_t Generation(const std::string& level) const;
  void Store(const std::string& key, const std::string& level, std::shared_ptr<const std::string> html,
             std::uint64_t generation);

  void LevelChanged(const std::string& id);
  /// While changes may be missed nothing is kept; either way all is dropped.
  void SetReliable(bool reliable);

 private:
  static constexpr std::size_t kStripes = 64;
  static std::size_t Stripe(const std::string& id);
  void Clear();

  struct Entry {
    std::string level;
    std::shared_ptr<const std::string> html;
  };
  mutable std::mutex _mutex;
  std::unordered_map<std::string, Entry> _pages;
  std::array<std::uint64_t, kStripes> _levelGenerations{};
  std::uint64_t _allGeneration = 0;
  std::size_t _bytes = 0;
  std::size_t _maxBytes;
  bool _reliable = true;
};

}  // namespace umb
