/*
 * Holds finished pages in one map behind one mutex. A caller asks for the generation before
 * rendering and passes it back with the page; a counter that has moved since makes the store step
 * drop the page.
 */
#include "server/page_cache.h"

#include <functional>

namespace umb {

// Two ids may share a stripe; a change to one then merely causes a page of the other to be refused
// once.
std::size_t PageCache::Stripe(const std::string& id) { return std::hash<std::string>{}(id) % kStripes; }

std::shared_ptr<const std::string> PageCache::Page(const std::string& key) const {
  std::lock_guard lock(_mutex);
  auto it = _pages.find(key);
  return it == _pages.end() ? nullptr : it->second.html;
}

std::uint64_t PageCache::Generation(const std::string& level) const {
  std::lock_guard lock(_mutex);
  return level.empty() ? _allGeneration : _levelGenerations[Stripe(level)];
}

void PageCache::Store(const std::string& key, const std::string& level, std::shared_ptr<const std::string> html,
                      std::uint64_t generation) {
  std::lock_guard lock(_mutex);
  std::uint64_t now = level.empty() ? _allGeneration : _levelGenerations[Stripe(level)];
  if (!_reliable || !html || now != generation) return;
  std::size_t size = key.size() + html->size();
  // Tested before the clearing below, so a page that could never fit does not empty the cache.
  if (size > _maxBytes) return;
  // Many distinct searches can fill it: then it starts over rather than keeping an order of use.
  if (_bytes + size > _maxBytes) Clear();
  auto [it, fresh] = _pages.try_emplace(key);
  // A replaced page leaves the total first; its key is counted again with the new size.
  if (!fresh) _bytes -= key.size() + it->second.html->size();
  it->second = Entry{level, std::move(html)};
  _bytes += size;
}

// Takes no lock: callers already hold _mutex, which is not recursive.
void PageCache::Clear() {
  _pages.clear();
  _bytes = 0;
}

void PageCache::LevelChanged(const std::string& id) {
  std::lock_guard lock(_mutex);
  ++_levelGenerations[Stripe(id)];
  ++_allGeneration;
  for (auto it = _pages.begin(); it != _pages.end();) {
    if (it->second.level.empty() || it->second.level == id) {
      _bytes -= it->first.size() + it->second.html->size();
      it = _pages.erase(it);
    } else {
      ++it;
    }
  }
}

void PageCache::SetReliable(bool reliable) {
  std::lock_guard lock(_mutex);
  _reliable = reliable;
  for (auto& g : _levelGenerations) ++g;
  ++_allGeneration;
  Clear();
}

}  // namespace umb
