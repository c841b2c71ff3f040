/*
 * Answers what an item kind is and how it is built from one constant table. Lookups turn the enum
 * value into a row number, with a fallback row for values out of range. The conversions between
 * wall kinds and tile ids sit on top of that.
 */
#include "level/object_type_table.h"

namespace umb {

namespace {
using K = ObjectBuildKind;
using T = ObjectType;
// A row's position must equal its enum value, since lookups index by value and don't compare the
// type field. Too few rows would still compile, leaving zeroed rows with a null name at the end.
constexpr ObjectTypeInfo kTable[kObjectTypeCount] = {
    {T::Background, "Background", K::NotPlaced, -1, false},
    {T::Wall0, "Wall0", K::WallTile, 0, false},
    {T::Wall1, "Wall1", K::WallTile, 1, false},
    {T::Wall2, "Wall2", K::WallTile, 2, false},
    {T::Spike, "Spike", K::CellObject, -1, false},
    {T::RectEnemy, "RectEnemy", K::CellObject, -1, false},
    {T::Start, "Start", K::CellObject, -1, false},
    {T::GravityButon0, "GravityButon0", K::CellObject, -1, false},
    {T::Goal, "Goal", K::CellObject, -1, false},
    {T::Checkpoint0, "Checkpoint0", K::CellObject, -1, false},
    {T::Moving0, "Moving0", K::CellObject, -1, true},
    {T::Jumper, "Jumper", K::CellObject, -1, false},
    {T::GravityButton1, "GravityButton1", K::NotBuilt, -1, false},
    {T::Checkpoint1, "Checkpoint1", K::NotBuilt, -1, false},
    {T::Checkpoint2, "Checkpoint2", K::NotBuilt, -1, false},
    {T::Checkpoint3, "Checkpoint3", K::NotBuilt, -1, false},
    {T::Checkpoint4, "Checkpoint4", K::NotBuilt, -1, false},
    {T::Checkpoint5, "Checkpoint5", K::NotBuilt, -1, false},
    {T::Key, "Key", K::CellObject, -1, false},
    {T::Door, "Door", K::CellObject, -1, false},
    {T::SubBackground, "SubBackground", K::Decoration, -1, false},
    {T::Environment, "Environment", K::NotBuilt, -1, false},
    {T::SpikeTrap, "SpikeTrap", K::CellObject, -1, true},
    {T::Light, "Light", K::Light, -1, false},
    {T::GravityChanger, "GravityChanger", K::CellObject, -1, false},
    {T::Teleport, "Teleport", K::CellObject, -1, false},
};
}  // namespace

const ObjectTypeInfo& ObjectTypeTable::Get(ObjectType type) {
  int v = static_cast<int>(type);
  // An out-of-range value gets the Environment row, which is NotBuilt, so it also counts as no
  // tile.
  return kTable[IsValid(v) ? v : static_cast<int>(T::Environment)];
}

int ObjectTypeTable::TileIdForType(ObjectType type) {
  const auto& info = Get(type);
  return info.build == K::WallTile ? info.wallTileId : 999999;
}

// Ids other than 1 and 2, even 999999, come back as Wall0, so check for a wall first.
ObjectType ObjectTypeTable::WallTypeForTileId(int tileId) {
  if (tileId == 2) return T::Wall2;
  if (tileId == 1) return T::Wall1;
  return T::Wall0;
}

// Checks the range itself because Get would name a bad value "Environment"; -1 gives the text
// "-1".
std::string ObjectTypeName(ObjectType type) {
  int v = static_cast<int>(type);
  return ObjectTypeTable::IsValid(v) ? std::string(kTable[v].name) : std::to_string(v);
}

}  // namespace umb
