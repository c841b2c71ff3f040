/*
 * Keeps teleport partners and key doors in step with the tilemap. Start pairs what is already
 * there and subscribes to tile changes; a change schedules UpdateLinks after a delay, and
 * OnDestroy ends the subscription.
 */
#include "level/tilemap_updater.h"

#include <algorithm>

#include "level/level_object_links.h"
#include "platform/engine/game_object.h"
#include "platform/log/debug.h"
#include "platform/tilemap/tilemap.h"

namespace umb {

void TilemapUpdater::Start() {
  _tilemap = GetComponent<Tilemap>();
  if (_tilemap)
    _listener = _tilemap->TileChanged().AddListener([this](Vec2i) {
      Debug::Log("OnTileChanged");
      // A new change cancels the waiting update and restarts the delay, so a burst of edits leads
      // to one pairing after the last of them.
      if (_pending) StopCoroutine(_pending);
      _pending = Invoke(
          [this] {
            // Cleared first so that a later change doesn't try to stop a routine that has already
            // run.
            _pending = {};
            UpdateLinks();
          },
          delaySeconds);
    });
  UpdateLinks();
}

void TilemapUpdater::OnDestroy() {
  // The listener captures this, so it must not outlive the component; the tilemap may have been
  // destroyed first.
  if (IsAlive(_tilemap)) _tilemap->TileChanged().RemoveListener(_listener);
}

void TilemapUpdater::UpdateLinks() {
  Debug::LogDebug("updating tilemap");
  // One walk finds all three kinds, each in hierarchy order.
  std::vector<LevelTeleportLink*> teleports;
  std::vector<LevelKeyLink*> keys;
  std::vector<LevelDoorLink*> doors;
  KindMask kinds = KindMaskOf<LevelTeleportLink>();
  kinds |= KindMaskOf<LevelKeyLink>();
  kinds |= KindMaskOf<LevelDoorLink>();
  gameObject()->ForEachComponentInChildren(
      [&](Component* c) {
        if (auto* t = ComponentAs<LevelTeleportLink>(c)) teleports.push_back(t);
        if (auto* k = ComponentAs<LevelKeyLink>(c)) keys.push_back(k);
        if (auto* d = ComponentAs<LevelDoorLink>(c)) doors.push_back(d);
      },
      true, kinds);
  // Old partners are dropped first, because with three teleports the third is left unpaired and
  // would otherwise keep its former destination.
  for (auto* t : teleports) t->SetTeleportDestination(nullptr);
  for (std::size_t i = 0; i + 1 < teleports.size(); i += 2) {
    auto* a = dynamic_cast<Component*>(teleports[i]);
    auto* b = dynamic_cast<Component*>(teleports[i + 1]);
    if (!a || !b) continue;
    teleports[i]->SetTeleportDestination(b->transform());
    teleports[i + 1]->SetTeleportDestination(a->transform());
  }
  // Pairs by position up to the shorter list: three keys and two doors give two pairs.
  for (std::size_t i = 0; i < std::min(keys.size(), doors.size()); ++i) keys[i]->SetDoorToOpen(doors[i]);
}

}  // namespace umb
