/*
 * Turns the wall cells of a tilemap into box colliders on child objects. Solid cells are merged
 * into rectangles, and rectangle i takes over live child i when there is one, so a rebuild creates
 * or destroys just the difference.
 */
#include "level/collider_creator.h"

#include <algorithm>
#include <string>

#include "level/solid_rect_merge.h"
#include "platform/engine/game_object.h"
#include "platform/log/debug.h"
#include "platform/physics/collider2d.h"
#include "platform/tilemap/tilemap.h"

namespace umb {

void ColliderCreator::CreateCollider() {
  if (!IsAlive(tilemap)) {
    Debug::Log("ColliderCreator: cannot find the tilemap; no wall colliders");
    return;
  }
  CellRect area{tilemap->boundsMin().x, tilemap->boundsMin().y, tilemap->boundsMax().x, tilemap->boundsMax().y};
  // The low 16 bits of the tile word are matched against the wall ids; the value 0xFFFF there is
  // refused even if it is listed.
  auto isSolid = [&](int x, int y) {
    std::uint32_t w = tilemap->GetTile({x, y});
    if (w == Tilemap::kEmpty || (w & 0xFFFFu) == 0xFFFFu) return false;
    return std::find(wallTileIds.begin(), wallTileIds.end(), static_cast<int>(w & 0xFFFFu)) != wallTileIds.end();
  };
  std::vector<CellRect> rects = SolidRectMerge::Merge(area, isSolid);

  Vec2 cell = tilemap->cellSize();
  Vec3 origin = tilemap->transform()->position();
  std::vector<Transform*> children;  // walls destroyed earlier this frame are still listed until it ends
  for (Transform* c : transform()->children())
    if (NotDestroyed(c->gameObject())) children.push_back(c);
  int i = 0;
  for (const CellRect& r : rects) {
    GameObject* child =
        i < static_cast<int>(children.size()) ? children[i]->gameObject() : GameObject::Create("Wall", transform());
    child->setName("Wall " + std::to_string(i));
    child->setLayer(gameObject()->layer());
    child->transform()->setLocalScale({1, 1, 1});
    // Cell bounds are inclusive, hence the extra half cell: minX 2 and maxX 4 with cell width 1
    // put the centre at origin + 3.5, and the size below becomes 3.
    child->transform()->setPosition({origin.x + ((r.minX + r.maxX) / 2.0f + 0.5f) * cell.x,
                                     origin.y + ((r.minY + r.maxY) / 2.0f + 0.5f) * cell.y, 0});
    auto* box = child->GetComponent<BoxCollider2D>();
    if (!box) box = child->AddComponent<BoxCollider2D>();
    box->setSize({(r.maxX - r.minX + 1) * cell.x, (r.maxY - r.minY + 1) * cell.y});
    ++i;
  }
  // Children past the last rectangle are left from a larger earlier run.
  for (int k = i; k < static_cast<int>(children.size()); ++k) Destroy(children[k]->gameObject());
  _count = i;
}

}  // namespace umb
