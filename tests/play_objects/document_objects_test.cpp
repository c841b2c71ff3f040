/*
 * Feeds small level documents through the map loader with the play builder and checks the objects
 * that come out in a running world. Entry and Path assemble the document parts, Load sends them
 * through the loader, and Record finds the resulting object by its type. The tests then step the
 * world to see that motion, rotation and the link between key and door really work, and that
 * applying the settings again does no harm.
 */
#include "level/level_templates.h"
#include "level/map_data_loader.h"
#include "level/play_object_builder.h"
#include "level/tilemap_updater.h"
#include "objects_fixture.h"
#include "play/motion/auto_rotate_data_action.h"
#include "play/motion/move_object_action.h"
#include "play/motion/move_object_trigger.h"
#include "play/motion/rotate_action.h"
#include "play/objects/door.h"
#include "play/objects/key.h"

namespace umb {
namespace {

/// Objects of a level document built by the map builder in play: the play parts come from the registered
/// factories and the document's motion reaches them.
class DocumentObjectsTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    // The level prefab is looked up by name on the next line, so the templates must be registered
    // first.
    LevelTemplates::Register();
    level = Templates::Instantiate("Levels/World1/EditLevel");
    // A fatal failure in SetUp makes the test framework skip the test body, so the tests may use
    // level and loader unchecked.
    ASSERT_NE(level, nullptr);
    loader = level->GetComponent<MapDataLoader>();
    // Set before any Load, since the builder decides what the objects are made of.
    loader->SetBuilder(std::make_shared<PlayObjectBuilder>());
  }

  static ObjectEntry Entry(ObjectType type, Vec2i tile) {
    ObjectEntry e;
    e.type = static_cast<int>(type);
    e.tile = tile;
    // Derives a distinct id from the tile: (2, 3) gives 20003. Two tiles cannot share an id while
    // y stays between 0 and 9999.
    e.tid = tile.x * 10000 + tile.y;
    return e;
  }
  static MoveEntry Path(std::vector<MovePathEntry> path, MoveTrigger trigger, int index = 0) {
    MoveEntry m;
    m.index = index;
    m.path = std::move(path);
    m.trigger = static_cast<int>(trigger);
    return m;
  }
  // Goes through JSON text rather than handing the document over, so a field lost in writing or
  // reading shows up here. A failed ASSERT leaves only this helper, which is one reason the tests
  // check their records for null.
  void Load(const std::vector<ObjectEntry>& objects) {
    MapDocument doc;
    doc.objects = objects;
    std::string error;
    ASSERT_TRUE(loader->LoadMapWithJson(MapDocumentToJson(doc), &error)) << error;
  }
  // Returns the first record of the type, or null if there is none. The loader keeps ownership, so
  // do not hold the pointer across another load.
  LevelObjectData* Record(ObjectType type) const {
    for (const auto& rec : loader->LoadedObjects())
      if (rec->Config.Type == type) return rec.get();
    return nullptr;
  }

  GameObject* level = nullptr;
  MapDataLoader* loader = nullptr;
};

TEST_F(DocumentObjectsTest, ManualPlatformStartsOnItsIndexWaitsForItsZoneAndReapplyingNeverShiftsThePath) {
  ObjectEntry platform = Entry(ObjectType::Moving0, {2, 3});
  platform.canMove = true;
  // Starts on element 1, so the next leg leads straight up to element 2. Only a change in y
  // therefore proves that the mover went on from the right place.
  platform.move = Path({{{0, 0, 0}, 0, 2}, {{1.28f, 0, 0}, 0, 2}, {{1.28f, 1.28f, 0}, 0, 2}}, MoveTrigger::Manual, 1);
  // The order is x, y, width, height, as the checks on the zone show.
  platform.move->triggerInfo = std::array<float, 4>{-3, 0.3f, 2, 1};
  Load({platform});
  LevelObjectData* rec = Record(ObjectType::Moving0);
  ASSERT_NE(rec, nullptr);
  auto* mover = rec->Object->GetComponent<MoveObjectAction>();
  ASSERT_NE(mover, nullptr);
  ASSERT_EQ(mover->PathElements.size(), 3u);
  Vec3 start = rec->WorldPosition;
  EXPECT_TRUE(Near(mover->GetOriginalTransformPosition(), start));
  EXPECT_TRUE(Near(rec->Object->transform()->position(), start + Vec3{1.28f, 0, 0})) << "placed on element 1";
  // Were the start taken again from the current position, the offset of element 1 would be added
  // twice and the platform would stand at start.x + 2.56.
  rec->UpdateSceneObject();  // every editor edit and the loader apply the settings again
  EXPECT_TRUE(Near(mover->GetOriginalTransformPosition(), start));
  EXPECT_TRUE(Near(rec->Object->transform()->position(), start + Vec3{1.28f, 0, 0}));

  ASSERT_NE(rec->MoveTriggerObject, nullptr);
  auto* zone = rec->MoveTriggerObject->GetComponent<MoveObjectTrigger>();
  ASSERT_NE(zone, nullptr);
  EXPECT_EQ(zone->MoveObject(), mover);
  EXPECT_TRUE(Near({zone->Position().x, zone->Position().y, 0}, {-3, 0.3f, 0}));
  EXPECT_FLOAT_EQ(zone->Scale().x, 2);
  EXPECT_FLOAT_EQ(zone->Scale().y, 1);

  Wall({0, -0.5f}, {20, 1});
  SpawnPlayer({-6, 0.3f, 0});  // on the floor, left of the zone
  // Without gravity the player stays at the height where it is put, so entering the zone depends
  // only on the move in x below.
  player->physicsBody->setGravityScale(0);
  Step(30);
  EXPECT_TRUE(Near(rec->Object->transform()->position(), start + Vec3{1.28f, 0, 0})) << "held until the zone";
  player->transform()->setPosition({-3, 0.3f, 0});
  // At 2 units/s a step is 0.04 units, so half a unit needs 13 steps and 20 leave some room.
  Step(20);
  EXPECT_TRUE(mover->CanMove());
  EXPECT_GT(rec->Object->transform()->position().y, start.y + 0.5f) << "went on to element 2";
}

TEST_F(DocumentObjectsTest, SelfRotationSpinsAndStopsBackAtThePlacedTurn) {
  ObjectEntry spike = Entry(ObjectType::Spike, {4, 2});
  spike.rot = 90;
  spike.autoRot = true;
  Load({spike});
  LevelObjectData* rec = Record(ObjectType::Spike);
  ASSERT_NE(rec, nullptr);
  auto* spin = rec->Object->GetComponent<RotateAction>();
  ASSERT_NE(spin, nullptr);
  ASSERT_NE(rec->Object->GetComponent<AutoRotateLink>(), nullptr);
  Step(10);
  float z = rec->Object->transform()->localEulerAngles().z;
  // Ten steps are 0.2 s, and the spin counts from the placed 90 degrees.
  EXPECT_NEAR(z, 90 + spin->rotateSpeed * 0.2f, 0.5f);
  // Switching the rotation off must turn the object back to its placed 90 degrees, not freeze it
  // at the angle reached. The ten steps afterwards show that it stays there.
  rec->AutoRotation = false;
  rec->UpdateSceneObject();
  Step(10);
  EXPECT_FALSE(spin->enabled());
  EXPECT_NEAR(rec->Object->transform()->localEulerAngles().z, 90, 1e-3f);
}

TEST_F(DocumentObjectsTest, DoorKeepsItsOwnSlideWhateverTheDocumentSaysAndTheKeyLinks) {
  ObjectEntry door = Entry(ObjectType::Door, {6, 2});
  door.canMove = true;
  // With an Auto trigger this path would carry the door sideways at once, about 0.6 units in the
  // 30 steps below, if it were applied.
  door.move = Path({{{0, 0, 0}, 0, 1}, {{3, 0, 0}, 0, 1}}, MoveTrigger::Auto);
  ObjectEntry key = Entry(ObjectType::Key, {1, 2});
  Load({door, key});
  LevelObjectData* d = Record(ObjectType::Door);
  LevelObjectData* k = Record(ObjectType::Key);
  ASSERT_TRUE(d && k);
  Step();  // the tilemap's updater pairs keys and doors when it starts
  EXPECT_EQ(k->Object->GetComponent<Key>()->GetDoor(), d->Object->GetComponent<Door>());
  Step(30);
  Door* doorComp = d->Object->GetComponent<Door>();
  // The document's path has two elements as well, so the count alone proves nothing. The position
  // does: it must be the door's own opening offset, not (3, 0, 0).
  ASSERT_EQ(doorComp->Mover()->PathElements.size(), 2u);
  EXPECT_TRUE(Near(doorComp->Mover()->PathElements[1].Position, Door::OpenOffset(doorComp->openDistance.Length(), 0)));
  EXPECT_TRUE(doorComp->Mover()->enabled());
  EXPECT_TRUE(Near(d->Object->transform()->position(), d->WorldPosition)) << "a closed door stands still";
}

}  // namespace
}  // namespace umb
