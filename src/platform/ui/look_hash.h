#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

namespace umb {

/// A running hash of everything that decides how an interface element looks, so a kept picture of it can tell
/// when it went stale.
class LookHash {
 public:
  void Add(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) _value = (_value ^ p[i]) * 1099511628211ull;
  }
  template <typename T> void Add(const T& v) {
    static_assert(std::is_trivially_copyable_v<T>, "hash plain values");
    Add(&v, sizeof v);
  }
  void Add(const std::string& s) {
    Add(s.size());
    Add(s.data(), s.size());
  }
  std::uint64_t value() const { return _value; }

 private:
  std::uint64_t _value = 14695981039346656037ull;
};

}  // namespace umb
