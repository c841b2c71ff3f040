/*
 * Keeps the set of touching pairs and turns recorded contact events into component callbacks.
 * Record only queues; Dispatch later applies each event to _touching and the colliders' _partners
 * lists, then calls Deliver for each side still live. Both structures must agree, so Touch,
 * Untouch and Forget change them together. Callbacks may destroy colliders, which is why liveness
 * is asked again between deliveries.
 */
#include "platform/physics/contact_book.h"

#include <algorithm>
#include <set>

#include "platform/engine/game_object.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"

namespace umb {

namespace {
// The last element fills the gap, so the list keeps no order; a collider not in it is ignored.
void Drop(std::vector<Collider2D*>& list, const Collider2D* c) {
  auto it = std::find(list.begin(), list.end(), c);
  if (it != list.end()) {
    *it = list.back();
    list.pop_back();
  }
}
}  // namespace

ContactBook::PairKey ContactBook::KeyOf(Collider2D* a, Collider2D* b, bool* swapped) {
  bool swap = b->instanceId() < a->instanceId();
  if (swapped) *swapped = swap;
  return swap ? PairKey{b, a, b->instanceId(), a->instanceId()} : PairKey{a, b, a->instanceId(), b->instanceId()};
}

void ContactBook::Touch(const ContactEvent& e) {
  auto [it, fresh] = _touching.insert_or_assign(e.pair, e);
  // A repeated begin only refreshes the stored event, so each partner is listed once.
  if (!fresh) return;
  e.pair.a->_partners.push_back(e.pair.b);
  e.pair.b->_partners.push_back(e.pair.a);
}

void ContactBook::Untouch(const PairKey& key) {
  auto it = _touching.find(key);
  if (it == _touching.end()) return;
  Drop(it->second.pair.a->_partners, it->second.pair.b);
  Drop(it->second.pair.b->_partners, it->second.pair.a);
  _touching.erase(it);
}

void ContactBook::Forget(Collider2D* c) {
  for (auto& e : _events) {
    if (e.pair.a == c) e.pair.a = nullptr;
    if (e.pair.b == c) e.pair.b = nullptr;
  }
  auto partners = std::move(c->_partners);
  c->_partners.clear();
  for (Collider2D* p : partners) {
    Drop(p->_partners, c);
    // KeyOf reads both instance ids, so Forget must run while c still exists.
    _touching.erase(KeyOf(c, p));
  }
}

void ContactBook::Deliver(Collider2D* receiver, Collider2D* other, bool trigger, int phase, Vec2 normal, Vec2 point,
                          const std::function<bool(const Collider2D*)>& isLive) {
  GameObject* targets[2] = {receiver->gameObject(), nullptr};
  // The body's object hears it too, unless it is the collider's own object, which would get the
  // callback twice.
  if (Rigidbody2D* rb = receiver->attachedRigidbody(); rb && rb->gameObject() != targets[0]) targets[1] = rb->gameObject();
  Collision2D col;
  col.collider = other;
  col.otherCollider = receiver;
  col.gameObject = other->gameObject();
  col.rigidbody = other->attachedRigidbody();
  col.normal = normal;
  col.point = point;
  Vec2 va = receiver->attachedRigidbody() ? receiver->attachedRigidbody()->velocity() : Vec2{};
  Vec2 vb = other->attachedRigidbody() ? other->attachedRigidbody()->velocity() : Vec2{};
  // Motion of the other as seen from the receiver: moving at 3 in x against a still wall gives -3.
  col.relativeVelocity = vb - va;
  for (GameObject* target : targets) {
    if (!target || target->isDestroyed() || !target->activeInHierarchy()) continue;
    auto& comps = target->components();
    for (std::size_t i = 0; i < comps.size(); ++i) {
      Component* comp = comps[i].get();
      if (comp->isDestroyed() || !isLive(other) || !isLive(receiver)) continue;
      if (trigger) {
        if (phase == 0) comp->OnTriggerEnter2D(other);
        else if (phase == 1) comp->OnTriggerStay2D(other);
        else comp->OnTriggerExit2D(other);
      } else {
        if (phase == 0) comp->OnCollisionEnter2D(col);
        else if (phase == 1) comp->OnCollisionStay2D(col);
        else comp->OnCollisionExit2D(col);
      }
    }
  }
}

void ContactBook::Dispatch(const std::function<bool(const Collider2D*)>& isLive) {
  // Events recorded by a callback go to the emptied list and wait for the next Dispatch.
  auto events = std::move(_events);
  _events.clear();
  std::set<PairKey> begun;
  for (std::size_t i = 0; i < events.size(); ++i) {
    ContactEvent& e = events[i];
    if (!e.pair.a || !e.pair.b) {
      // Keys compare by id, so an entry can be found even with a pointer cleared by Forget.
      if (!e.begin) Untouch(e.pair);
      continue;
    }
    if (e.begin) {
      Touch(e);
      begun.insert(e.pair);
    } else {
      Untouch(e.pair);
    }
    int phase = e.begin ? 0 : 2;
    // A callback may destroy or switch off either side; check before each delivery.
    if (isLive(e.pair.a) && isLive(e.pair.b)) Deliver(e.pair.a, e.pair.b, e.trigger, phase, e.normal, e.point, isLive);
    if (e.pair.a && e.pair.b && isLive(e.pair.a) && isLive(e.pair.b))
      Deliver(e.pair.b, e.pair.a, e.trigger, phase, -e.normal, e.point, isLive);
  }
  // Copied because callbacks may erase from _touching during the loop; pairs begun in this call
  // get no stay yet.
  std::vector<ContactEvent> stays;
  for (auto& [key, e] : _touching)
    if (!begun.count(key)) stays.push_back(e);
  for (auto& e : stays) {
    // This compares only ids, so it must come before the pointers are used: a forgotten pair has
    // already left the map.
    if (!_touching.count(e.pair)) continue;
    if (!e.pair.a->isActiveAndEnabled() || !e.pair.b->isActiveAndEnabled()) continue;
    if (isLive(e.pair.a) && isLive(e.pair.b)) Deliver(e.pair.a, e.pair.b, e.trigger, 1, e.normal, e.point, isLive);
    if (isLive(e.pair.a) && isLive(e.pair.b)) Deliver(e.pair.b, e.pair.a, e.trigger, 1, -e.normal, e.point, isLive);
  }
}

}  // namespace umb
