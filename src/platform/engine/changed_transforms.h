#pragma once
#include <vector>

#include "platform/engine/transform.h"

namespace umb {

/// The transforms a watcher heard of since it last looked, each once; a transform knows its own place in the
/// list, so adding, removing and taking cost nothing per transform not in it.
class ChangedTransforms {
 public:
  explicit ChangedTransforms(int channel) : _channel(channel) {}
  ~ChangedTransforms() { Take(); }
  ChangedTransforms(const ChangedTransforms&) = delete;
  ChangedTransforms& operator=(const ChangedTransforms&) = delete;

  void Add(Transform* t) {
    if (t->changedSlot(_channel) >= 0) return;
    t->setChangedSlot(_channel, static_cast<int>(_list.size()));
    _list.push_back(t);
  }
  void Remove(Transform* t) {
    int i = t->changedSlot(_channel);
    if (i < 0) return;
    Transform* last = _list.back();
    _list[static_cast<std::size_t>(i)] = last;
    last->setChangedSlot(_channel, i);
    _list.pop_back();
    t->setChangedSlot(_channel, -1);
  }
  std::vector<Transform*> Take() {
    std::vector<Transform*> out;
    Take(out);
    return out;
  }
  /// Take into `out` (emptied first), which lends its room to the list: taking every frame allocates nothing.
  void Take(std::vector<Transform*>& out) {
    out.clear();
    out.swap(_list);
    for (Transform* t : out) t->setChangedSlot(_channel, -1);
  }
  bool empty() const { return _list.empty(); }

 private:
  int _channel;
  std::vector<Transform*> _list;
};

}  // namespace umb
