/*
 * Adapts the level module's MapDataLoader to the IMapDataLoader interface that the play scene's
 * MapLoader uses. LoadMap has to succeed before the getters have a built level to describe.
 * Without a loader they return an empty box or empty lists.
 */
#include "play/map_data_loader_bridge.h"

#include <memory>

#include "level/collider_creator.h"
#include "level/level_object_links.h"
#include "level/map_data_loader.h"
#include "level/play_object_builder.h"
#include "platform/engine/game_object.h"
#include "platform/log/debug.h"
#include "play/play_tuning.h"

namespace umb {

namespace {
// Link types are not components themselves, so a cross-cast finds the game object behind each one.
// Links that fail the cast are dropped and the rest keep their order, which matters because
// MapLoader pairs these lists by position.
template <typename Link>
std::vector<GameObject*> Objects(const std::vector<Link*>& links) {
  std::vector<GameObject*> out;
  for (Link* l : links)
    if (auto* c = dynamic_cast<Component*>(l)) out.push_back(c->gameObject());
  return out;
}
}  // namespace

bool MapDataLoaderBridge::LoadMap(const std::string& document) {
  if (!IsAlive(loader)) return false;
  // The builder has to be in place before the document is loaded, as it makes the play versions of
  // the objects.
  loader->SetBuilder(std::make_shared<PlayObjectBuilder>());
  // The level module keeps the walls on the default layer; in play they are what the character turns at and
  // stands on.
  for (ColliderCreator* walls : loader->gameObject()->GetComponentsInChildren<ColliderCreator>(true))
    walls->gameObject()->setLayer(PlayLayers::Wall);
  std::string error;
  if (loader->LoadMap(document, &error)) return true;
  Debug::Log("Level document: " + (error.empty() ? std::string("cannot be built") : error));
  return false;
}

BoundsBox MapDataLoaderBridge::GetLimitBounds() const {
  return IsAlive(loader) ? loader->GetLimitBounds() : BoundsBox{};
}

std::vector<GameObject*> MapDataLoaderBridge::GetKeys() const {
  return loader ? Objects(loader->GetAllKeyObjects()) : std::vector<GameObject*>{};
}

std::vector<GameObject*> MapDataLoaderBridge::GetDoors() const {
  return loader ? Objects(loader->GetAllDoorObjects()) : std::vector<GameObject*>{};
}

std::vector<GameObject*> MapDataLoaderBridge::GetTeleports() const {
  return loader ? Objects(loader->GetAllTeleports()) : std::vector<GameObject*>{};
}

}  // namespace umb
