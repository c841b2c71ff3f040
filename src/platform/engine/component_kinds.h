#pragma once
#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace umb {

class Component;

/// A set of component kinds as bits, one bit a kind in the order they are first seen (past 256 kinds they share).
/// Each object keeps the kinds at or below it, so a search for a kind skips every subtree that cannot hold one
/// without touching its components: a level of many objects holds few of any kind searched for.
struct KindMask {
  static constexpr std::size_t kBits = 256;
  std::uint64_t w[kBits / 64] = {};

  void Set(std::size_t bit) {
    bit %= kBits;
    w[bit / 64] |= std::uint64_t{1} << (bit % 64);
  }
  bool Meets(const KindMask& o) const {
    return ((w[0] & o.w[0]) | (w[1] & o.w[1]) | (w[2] & o.w[2]) | (w[3] & o.w[3])) != 0;
  }
  bool Covers(const KindMask& o) const {
    for (std::size_t i = 0; i < kBits / 64; ++i)
      if ((w[i] & o.w[i]) != o.w[i]) return false;
    return true;
  }
  KindMask& operator|=(const KindMask& o) {
    for (std::size_t i = 0; i < kBits / 64; ++i) w[i] |= o.w[i];
    return *this;
  }
  static KindMask All() {
    KindMask m;
    for (auto& x : m.w) x = ~std::uint64_t{0};
    return m;
  }
};

/// The component kinds seen so far, each with its bit.
class ComponentKinds {
 public:
  static KindMask MaskOf(const std::type_info* kind) {
    // Objects are made a few kinds at a time: a small table in front of the map answers most without hashing.
    struct Memo {
      const std::type_info* kind;
      std::size_t bit;
    };
    static Memo recent[32];
    Memo& m = recent[(reinterpret_cast<std::uintptr_t>(kind) >> 3) & 31];
    if (m.kind != kind) {
      auto [it, fresh] = Bits().try_emplace(kind, Known().size());
      if (fresh) Known().push_back(kind);
      m = {kind, it->second};
    }
    KindMask mask;
    mask.Set(m.bit);
    return mask;
  }
  /// Every kind seen, in the order of their bits.
  static std::vector<const std::type_info*>& Known() {
    static std::vector<const std::type_info*> known;
    return known;
  }

 private:
  static std::unordered_map<const std::type_info*, std::size_t>& Bits() {
    static std::unordered_map<const std::type_info*, std::size_t> bits;
    return bits;
  }
};

/// What is known so far of each kind: whether a component of it can be a T (learnt from the first one seen).
template <typename T> struct KindAnswers {
  static inline std::unordered_map<const std::type_info*, bool> canBe;
};

/// The kinds that can be a T, or are not known yet not to be (so a search never skips what it has not judged).
template <typename T> const KindMask& KindMaskOf() {
  static KindMask mask;
  static std::size_t kinds = ~std::size_t{0}, answers = ~std::size_t{0};
  const auto& known = ComponentKinds::Known();
  const auto& canBe = KindAnswers<T>::canBe;
  // Both only grow, and an answer never changes: their sizes tell whether the mask still stands.
  if (kinds != known.size() || answers != canBe.size()) {
    mask = {};
    for (std::size_t i = 0; i < known.size(); ++i) {
      auto it = canBe.find(known[i]);
      if (it == canBe.end() || it->second) mask.Set(i);
    }
    kinds = known.size();
    answers = canBe.size();
  }
  return mask;
}

}  // namespace umb
