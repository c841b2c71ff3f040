/*
 * Keeps touchable objects registered in the quadtree and defines how the draggable kinds react to
 * a finger. _quadTreeList holds the leaves that list the object, and RemoveFromIndex walks it to
 * undo every entry. Enabling inserts at the end of the frame, while disabling and destroying
 * remove at once. A drag changes the transform alone and the index catches up through Reindex on
 * release.
 */
#include "editor/touch/touch_object.h"

#include <algorithm>
#include <cmath>

#include "editor/touch/quad_tree.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/tilemap/tilemap.h"

namespace umb {

void TouchObject::SetLayer(Layer layer) {
  _layer = layer;
  if (TouchManager* m = TouchManager::Instance()) m->Remove(this);
  // Leaves sort by layer at insertion, so a layer change has to take the object out and put it
  // back. The call before it also drops the object as the current pick.
  RemoveFromIndex();
  if (isActiveAndEnabled())
    if (TouchManager* m = TouchManager::Instance()) m->Add(this);
}

bool TouchObject::OnTouchBegan(Vec3) { return false; }
bool TouchObject::OnTouchMoved(Vec3, Vec3) { return false; }
void TouchObject::OnTouchEnded(Vec3) {}

EditorRect TouchObject::GetBoundingBox() { return EditorUtils::GetBoundingBox(gameObject(), _useSpriteSize); }
bool TouchObject::IsContainPoint(Vec3 worldPos) {
  return EditorUtils::IsPointInRect(gameObject(), worldPos, _useSpriteSize);
}

void TouchObject::AddQuad(QuadTree* node) { _quadTreeList.emplace_back(node); }

void TouchObject::RemoveQuad(QuadTree* node) {
  auto it = std::find(_quadTreeList.begin(), _quadTreeList.end(), node);
  if (it != _quadTreeList.end()) _quadTreeList.erase(it);
}

void TouchObject::RemoveFromIndex() {
  // QuadTree::Remove does not call back into RemoveQuad, so the list stays unchanged during the
  // loop and is cleared afterwards.
  for (QuadTree* node : _quadTreeList)
    if (node) node->Remove(this, true);
  _quadTreeList.clear();
}

void TouchObject::Reindex() {
  RemoveFromIndex();
  if (TouchManager* m = TouchManager::Instance()) m->Add(this);
}

void TouchObject::OnEnable() {
  // Inserted once the frame is over, when position and scale set by whoever enabled it are final.
  if (_insertQueued) return;
  // Disabling and enabling again within one frame must not queue a second insertion.
  _insertQueued = true;
  Ref self = this;
  Engine::Instance().RunAtEndOfFrame([this, self] {
    // The object may be destroyed before the frame ends, so self is checked before any member is
    // touched.
    if (!IsAlive(self)) return;
    _insertQueued = false;
    // Entries here mean SetLayer or Reindex has inserted it meanwhile; adding again would list it
    // twice.
    if (!isActiveAndEnabled() || !_quadTreeList.empty()) return;
    if (TouchManager* m = TouchManager::Instance()) m->Add(this);
  });
}

void TouchObject::OnDisable() {
  if (TouchManager* m = TouchManager::Instance()) m->Remove(this);
  RemoveFromIndex();
}

void TouchObject::OnDestroy() {
  if (TouchManager* m = TouchManager::Instance()) m->Remove(this);
  RemoveFromIndex();
}

bool DragObject::OnTouchMoved(Vec3, Vec3 delta) {
  Vec3 p = transform()->position();
  p.x += delta.x;
  p.y += delta.y;
  transform()->setPosition(p);
  _posEvent.Invoke(gameObject(), p.xy());
  return true;
}

void DragObject::OnTouchEnded(Vec3 worldPos) {
  _posEvent.Invoke(gameObject(), worldPos.xy());
  // The leaves still match the box from before the drag, so a later touch could miss the object
  // without this.
  Reindex();
}

void MoveDotObject::SetVisible(bool visible) {
  // Hiding is done by scale, so the object stays active.
  float s = visible ? _activeScale : _inactiveScale;
  transform()->setLocalScale({s, s, 1});
}

void ScaleHandlerObject::OnTouchEnded(Vec3 worldPos) {
  // The base call comes first, so the position event and reindexing are done before listeners hear
  // that the drag finished.
  DragObject::OnTouchEnded(worldPos);
  _finishDragEvent.Invoke(gameObject(), worldPos.xy());
}

EditorRect TilemapTouchObject::GetBoundingBox() {
  if (!_tilemap) return {};
  Vec2 cell = _tilemap->cellSize();
  Vec2i lo = _tilemap->boundsMin(), hi = _tilemap->boundsMax();
  float x0 = cell.x * lo.x, y0 = cell.y * lo.y;
  // Bounds are in cells: with a cell of 1, corners (-3,0) and (5,4) give x=-3, y=0, width 8,
  // height 4.
  return {x0, y0, std::fabs(cell.x * hi.x - x0), std::fabs(cell.y * hi.y - y0)};
}

bool TilemapTouchObject::IsContainPoint(Vec3 worldPos) {
  if (!_tilemap) return false;
  Vec3 local = worldPos - _tilemap->transform()->position();
  Vec2 cell = _tilemap->cellSize();
  // Floor is needed left of and below the origin: -0.5 belongs to cell -1, but a plain cast would
  // give 0.
  Vec2i c{static_cast<int>(std::floor(local.x / cell.x)), static_cast<int>(std::floor(local.y / cell.y))};
  return _tilemap->GetTile(c) != Tilemap::kEmpty;
}

}  // namespace umb
