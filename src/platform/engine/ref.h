#pragma once
#include <cstddef>
#include <stdexcept>
#include <type_traits>

#include "platform/engine/game_object.h"
#include "platform/engine/live_key.h"

namespace umb {

/// A reference to a GameObject, a Transform or a component (or an interface a component implements) that
/// knows when its object died: it keeps the object's live key, so it reads as null from the moment the object
/// is destroyed, and an object built later at the same address is never taken for it. Hold one wherever a
/// pointer outlives the frame it was taken in: fields, callbacks, routines, tweens, events, timers.
template <typename T> class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  /// `object` must be alive now (or null): its key is read from it.
  Ref(T* object) : _ptr(object), _key(object ? KeyOf(object) : LiveKey{}) {}
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : _ptr(other._ptr), _key(other._key) {}

  Ref& operator=(T* object) { return *this = Ref(object); }
  Ref& operator=(std::nullptr_t) { return *this = Ref(); }

  /// The object while it is alive, else null.
  T* Get() const { return _ptr && IsLiveKey(_key) ? _ptr : nullptr; }
  operator T*() const { return Get(); }
  T* operator->() const { return Get(); }
  /// Whether it was ever given an object (alive or not).
  bool IsSet() const { return _ptr != nullptr; }

  /// The same object (two references to dead objects are equal only when they meant the same one).
  friend bool operator==(const Ref& a, const Ref& b) {
    return a._ptr == b._ptr && a._key.slot == b._key.slot && a._key.generation == b._key.generation;
  }
  /// Against a pointer: what the reference holds now (null once its object is dead).
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, const T*>>>
  friend bool operator==(const Ref& a, U* b) {
    return a.Get() == b;
  }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

 private:
  template <typename U> friend class Ref;
  static LiveKey KeyOf(T* object) {
    if constexpr (std::is_base_of_v<Component, T> || std::is_same_v<std::remove_cv_t<T>, GameObject>) {
      return object->liveKey();
    } else if constexpr (std::is_same_v<std::remove_cv_t<T>, Transform>) {
      return object->gameObject()->liveKey();
    } else {
      // An interface: the component behind it carries the key.
      auto* component = dynamic_cast<const Component*>(object);
      if (!component) throw std::logic_error("Ref: the object is neither a component nor a scene object");
      return component->liveKey();
    }
  }

  T* _ptr = nullptr;
  LiveKey _key;
};

template <typename T> Ref(T*) -> Ref<T>;

/// True while the referenced object exists and is not destroyed.
template <typename T> bool IsAlive(const Ref<T>& ref) { return ref.Get() != nullptr; }
/// A bare pointer cannot tell whether its object died (or another took its place): hold a Ref instead.
template <typename T> bool IsAlive(T*) = delete;

}  // namespace umb
