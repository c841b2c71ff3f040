#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace umb {

/// A set of pointers in one flat table (open addressing, linear probing): no allocation per entry, so that
/// making and freeing scenes of a hundred thousand objects does not cost a malloc and a free for each of them
/// in every set that knows them. Never holds nullptr. Order of a walk is the table's, which is no order at all.
template <typename T> class PointerSet {
 public:
  std::size_t size() const { return _count; }
  bool empty() const { return _count == 0; }

  bool contains(const T* p) const {
    if (!p || _count == 0) return false;
    for (std::size_t i = Home(p);; i = (i + 1) & _mask) {
      if (_slots[i] == p) return true;
      if (!_slots[i]) return false;
    }
  }
  std::size_t count(const T* p) const { return contains(p) ? 1 : 0; }

  /// False when it was there already.
  bool insert(T* p) {
    if (!p) return false;
    if ((_count + 1) * 2 > _slots.size()) Grow();
    std::size_t i = Home(p);
    for (; _slots[i]; i = (i + 1) & _mask)
      if (_slots[i] == p) return false;
    _slots[i] = p;
    ++_count;
    return true;
  }

  /// False when it was not there.
  bool erase(const T* p) {
    if (!p || _count == 0) return false;
    std::size_t i = Home(p);
    while (_slots[i] != p) {
      if (!_slots[i]) return false;
      i = (i + 1) & _mask;
    }
    // Moves back each later entry of the run that may sit in the hole, so that no probe stops early.
    for (std::size_t j = (i + 1) & _mask; _slots[j]; j = (j + 1) & _mask) {
      std::size_t home = Home(_slots[j]);
      if (((j - home) & _mask) >= ((j - i) & _mask)) {
        _slots[i] = _slots[j];
        i = j;
      }
    }
    _slots[i] = nullptr;
    --_count;
    return true;
  }

  void clear() {
    _slots.clear();
    _mask = 0;
    _count = 0;
  }

  template <typename Fn> void ForEach(Fn fn) const {
    for (T* p : _slots)
      if (p) fn(p);
  }

 private:
  std::size_t Home(const T* p) const {
    // Addresses within one 64 KiB block keep their order in a run of the table and each block starts at a
    // scattered place: things made one after another (a level's objects and components) sit together in the
    // table too, so filling and emptying it walks memory instead of missing the cache at every entry.
    auto v = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p));
    std::uint64_t block = ((v >> 16) * 0x9E3779B97F4A7C15ull) >> 32;
    return static_cast<std::size_t>(block + ((v >> 4) & 0xFFF)) & _mask;
  }
  void Grow() {
    std::vector<T*> old = std::move(_slots);
    _slots.assign(old.empty() ? 16 : old.size() * 2, nullptr);
    _mask = _slots.size() - 1;
    _count = 0;
    for (T* p : old)
      if (p) insert(p);
  }

  std::vector<T*> _slots;
  std::size_t _mask = 0;
  std::size_t _count = 0;
};

}  // namespace umb
