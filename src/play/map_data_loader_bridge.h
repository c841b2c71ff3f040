#pragma once
#include "platform/engine/component.h"
#include "play/play_interfaces.h"

namespace umb {

class MapDataLoader;

/// The level module's document builder as the play scene's loader uses it: builds with the play scene's object
/// builder and hands out the keys, doors and teleports it made, in its order.
class MapDataLoaderBridge : public Component, public IMapDataLoader {
 public:
  Ref<MapDataLoader> loader;
  bool LoadMap(const std::string& document) override;
  BoundsBox GetLimitBounds() const override;
  std::vector<GameObject*> GetKeys() const override;
  std::vector<GameObject*> GetDoors() const override;
  std::vector<GameObject*> GetTeleports() const override;
};

}  // namespace umb
