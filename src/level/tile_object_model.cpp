/*
 * Builds the item catalogue and looks items up by kind and index. CreateDefault fills the six
 * lists through small helpers that take an item by value and return it changed, so they can be
 * nested in one expression. AutoFillIndex then numbers the items, and Default keeps one finished
 * catalogue for shared use.
 */
#include "level/tile_object_model.h"

#include <map>

namespace umb {

// The result points into one of the lists, so it goes stale if that list is later resized or
// replaced.
const TileItemData* TileObjectModel::FindItemDataWithType(ObjectType type, int index) const {
  for (const auto* list :
       {&_backgrounds, &_objectTiles, &_wallTiles, &_subBackgrounds, &_checkpointTiles, &_enemyTiles})
    for (const auto& item : *list)
      if (item.Type == type && item.Index == index) return &item;
  return nullptr;
}

// Numbering follows list order, so inserting an item before others of its kind shifts their
// indexes; append new ones instead. Checkpoints and enemies aren't visited and keep the index they
// have, 0 by default.
bool TileObjectModel::AutoFillIndex() {
  std::map<ObjectType, int> next;
  // A kind's counter starts at 0 on first use and carries over between lists, so the default
  // backgrounds get 0 to 5 while each wall kind gets 0.
  for (auto* list : {&_backgrounds, &_wallTiles, &_objectTiles, &_subBackgrounds})
    for (auto& item : *list) item.Index = next[item.Type]++;
  return true;
}

namespace {
TileItemData Item(ObjectType type, std::string sprite, std::string templ = {}) {
  TileItemData d;
  d.Type = type;
  d.Sprite = std::move(sprite);
  d.Template = std::move(templ);
  return d;
}
// Items start with flips and rotation allowed, so this switches them off for those placed one way.
TileItemData Fixed(TileItemData d) {
  d.FlipX = d.FlipY = d.Rotate = false;
  return d;
}
TileItemData Limit(TileItemData d, int n) {
  d.LimitCount = n;
  return d;
}
TileItemData Caps(TileItemData d, bool scalable, bool selfRotation, bool movable) {
  d.Scalable = scalable;
  d.SelfRotation = selfRotation;
  d.Movable = movable;
  return d;
}
}  // namespace

TileObjectModel TileObjectModel::CreateDefault() {
  using T = ObjectType;
  TileObjectModel m;
  for (int i = 0; i < 6; ++i)
    m._backgrounds.push_back(Fixed(Item(T::Background, "Backgrounds/Bg" + std::to_string(i))));
  for (int i = 0; i < 8; ++i)
    m._subBackgrounds.push_back(
        Item(T::SubBackground, "Decorations/Deco" + std::to_string(i), "LevelObjects/SubBackground"));
  m._wallTiles = {Item(T::Wall0, "Tiles/Wall0"), Item(T::Wall1, "Tiles/Wall1"), Item(T::Wall2, "Tiles/Wall2")};
  m._checkpointTiles = {Item(T::Checkpoint0, "Items/Checkpoint", "LevelObjects/Checkpoint")};
  m._enemyTiles = {
      Caps(Item(T::Spike, "Items/Spike", "LevelObjects/Spike"), true, true, true),
      Caps(Item(T::RectEnemy, "Items/RectEnemy", "LevelObjects/RectEnemy"), true, true, true),
      Item(T::SpikeTrap, "Items/SpikeTrap", "LevelObjects/SpikeTrap"),
  };
  m._objectTiles = {
      Limit(Fixed(Item(T::Start, "Items/Start", "LevelObjects/Start")), 1),
      Limit(Fixed(Item(T::Goal, "Items/Goal", "LevelObjects/Goal")), 1),
      Caps(Item(T::GravityButon0, "Items/GravityButton", "LevelObjects/GravityButton"), false, false, true),
      Caps(Item(T::Jumper, "Items/Jumper", "LevelObjects/Jumper"), false, false, true),
      Caps(Item(T::GravityChanger, "Items/GravityChanger", "LevelObjects/GravityChanger"), true, false, true),
      Caps(Item(T::Moving0, "Items/MovingPlatform", "LevelObjects/MovingPlatform"), true, true, true),
      Caps(Item(T::Key, "Items/Key", "LevelObjects/Key"), false, false, true),
      Caps(Item(T::Door, "Items/Door", "LevelObjects/Door"), true, false, true),
      Caps(Item(T::Teleport, "Items/Teleport", "LevelObjects/Teleport"), false, false, true),
      Limit(Fixed(Item(T::Light, "Items/Light", "LevelObjects/Light")), 1),
  };
  // Must follow the filling of the lists: until now the items all have index 0, and a lookup for
  // background 3 would find nothing.
  m.AutoFillIndex();
  return m;
}

const TileObjectModel& TileObjectModel::Default() {
  // Built on the first call and then shared; being const, its lists don't change, so item pointers
  // found in it stay usable.
  static const TileObjectModel model = CreateDefault();
  return model;
}

}  // namespace umb
