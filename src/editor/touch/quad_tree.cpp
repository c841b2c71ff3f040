/*
 * Indexes touch objects by bounding box so that a point lookup visits few of them. Objects sit in
 * leaves alone, and one whose box crosses a border is listed in several. Each leaf that takes an
 * object registers itself through AddQuad, which lets the object remove itself later without a
 * search from the root. A box is read at insertion, so a moved object must be removed and added
 * again.
 */
#include "editor/touch/quad_tree.h"

#include <string>

#include "editor/touch/touch_object.h"
#include "platform/engine/game_object.h"

namespace umb {

QuadTree* QuadTree::Create(int level, EditorRect region, Transform* parent) {
  GameObject* go = GameObject::Create("QuadTree" + std::to_string(level), parent);
  auto* node = go->AddComponent<QuadTree>();
  node->_level = level;
  node->_region = region;
  return node;
}

void QuadTree::Add(TouchObject* obj) {
  if (!obj) return;
  Add(obj, obj->GetBoundingBox());
}

void QuadTree::Add(TouchObject* obj, const EditorRect& box) {
  if (_hasNode) {
    for (QuadTree* child : _nodes)
      if (EditorUtils::Overlaps(child->_region, box)) child->Add(obj, box);
    return;
  }
  if (!EditorUtils::Overlaps(_region, box)) return;
  // After the last entry of the same or a higher layer: highest first, earliest first among equals.
  auto at = _objects.begin();
  // With layers 4, 1, 0 in the list, a new object of layer 1 goes in third, giving 4, 1, 1, 0.
  for (auto it = _objects.begin(); it != _objects.end(); ++it)
    if (static_cast<int>((*it)->GetLayer()) >= static_cast<int>(obj->GetLayer())) at = it + 1;
  _objects.insert(at, obj);
  obj->AddQuad(this);

  if (static_cast<int>(_objects.size()) > MAX_OBJECTS && _level < MAX_LEVEL) {
    Split();
    std::vector<TouchObject*> moved;
    // The list is emptied first because a split node holds no objects; each object drops its link
    // to this node before the children add theirs.
    moved.swap(_objects);
    for (TouchObject* o : moved) {
      o->RemoveQuad(this);
      EditorRect b = o->GetBoundingBox();
      for (QuadTree* child : _nodes)
        if (EditorUtils::Overlaps(child->_region, b)) child->Add(o, b);
    }
  }
}

void QuadTree::Split() {
  if (_hasNode) return;
  float w = _region.width / 2, h = _region.height / 2;
  float x = _region.x, y = _region.y;
  // Children run lower-left, lower-right, upper-left, upper-right; the root's 4096 side gives 2048
  // for each.
  _nodes[0] = Create(_level + 1, {x, y, w, h}, transform());
  _nodes[1] = Create(_level + 1, {x + w, y, w, h}, transform());
  _nodes[2] = Create(_level + 1, {x, y + h, w, h}, transform());
  _nodes[3] = Create(_level + 1, {x + w, y + h, w, h}, transform());
  _hasNode = true;
}

void QuadTree::Remove(TouchObject* obj, bool direct) {
  if (!direct) return;
  for (auto it = _objects.begin(); it != _objects.end(); ++it)
    if (*it == obj) {
      _objects.erase(it);
      return;
    }
}

TouchObject* QuadTree::GetObjectAt(Vec3 worldPos) const {
  if (!EditorUtils::IsRectContainPoint(_region, worldPos.xy())) return nullptr;
  if (_hasNode) {
    for (QuadTree* child : _nodes)
      if (TouchObject* found = child->GetObjectAt(worldPos)) return found;
    return nullptr;
  }
  for (TouchObject* o : _objects)
    if (o->gameObject()->activeInHierarchy() && o->enabled() && o->IsContainPoint(worldPos)) return o;
  return nullptr;
}

}  // namespace umb
