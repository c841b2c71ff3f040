#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "platform/physics/physics_types.h"

namespace umb {

/// The pairs of colliders touching now, kept per collider as well, and the delivery of their begin, stay and
/// end to the colliders' components after each step (never from inside Box2D's callbacks).
class ContactBook {
 public:
  struct PairKey {
    Collider2D* a;
    Collider2D* b;
    // Pairs are ordered by the colliders' creation, never by their addresses, so a run does not depend on
    // what the process did before it.
    std::uint64_t ia = 0, ib = 0;
    bool operator<(const PairKey& o) const { return ia != o.ia ? ia < o.ia : ib < o.ib; }
  };
  struct ContactEvent {
    bool begin;
    PairKey pair;
    bool trigger;
    Vec2 normal;  // from a toward b
    Vec2 point;
  };

  /// The key of a pair, its colliders in creation order; `swapped` tells whether b came first.
  static PairKey KeyOf(Collider2D* a, Collider2D* b, bool* swapped = nullptr);

  void Record(const ContactEvent& e) { _events.push_back(e); }
  /// A collider that goes: nothing more is reported of it, and its partners hear nothing more of it.
  void Forget(Collider2D* c);
  /// Delivers the step's begins and ends in the order Box2D reported them, then the stays in pair order.
  /// `isLive` tells whether a collider still exists (a callback may destroy either side).
  void Dispatch(const std::function<bool(const Collider2D*)>& isLive);
  std::size_t touchingCount() const { return _touching.size(); }

 private:
  void Touch(const ContactEvent& e);
  void Untouch(const PairKey& key);
  static void Deliver(Collider2D* receiver, Collider2D* other, bool trigger, int phase, Vec2 normal, Vec2 point,
                      const std::function<bool(const Collider2D*)>& isLive);

  std::vector<ContactEvent> _events;
  std::map<PairKey, ContactEvent> _touching;
};

}  // namespace umb
