/*
 * Builds levels from documents in a real engine world and checks the objects, tiles, colliders and
 * links that result. The fixture instantiates the edit level, gives its loader the play builder
 * and replaces movers by a fake that records its calls. Tests then load a document or draw by
 * hand, step the engine where a component needs a frame to start or to catch up, and look at the
 * scene. One of them swaps in the editor builder. World, templates and mover factory are shared by
 * the process, so the order in SetUp and the clearing in TearDown matter.
 */
#include <gtest/gtest.h>

#include "level/collider_creator.h"
#include "level/editor_object_builder.h"
#include "level/level_document_codec.h"
#include "level/level_item_look.h"
#include "level/level_object_links.h"
#include "level/level_templates.h"
#include "level/map_data_loader.h"
#include "level/play_object_builder.h"
#include "level/static_background.h"
#include "level/tilemap_updater.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scenes.h"
#include "platform/json/canonical_json.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/tilemap/tilemap.h"
#include "sample_level.h"

namespace umb {
namespace {

// Stand-ins for the play components, implementing the link interfaces the builder wires.
class FakeTeleport : public Component, public LevelTeleportLink {
 public:
  // Starts with an address that is neither null nor a real object and is never followed. A
  // destination of null therefore proves that the updater has set it to null.
  Transform* destination = reinterpret_cast<Transform*>(1);
  void SetTeleportDestination(Transform* d) override { destination = d; }
};
// Needs no members: a key is given the door as a pointer, and the tests compare just that.
class FakeDoor : public Component, public LevelDoorLink {};
class FakeKey : public Component, public LevelKeyLink {
 public:
  LevelDoorLink* door = nullptr;
  void SetDoorToOpen(LevelDoorLink* d) override { door = d; }
};
class FakeMover : public Component, public LevelMover {
 public:
  LevelMoveData data;
  // Starts switched off, so a mover found on was switched on by the builder.
  bool on = false;
  int resets = 0;
  void ApplyMoveData(const LevelMoveData& d) override { data = d; }
  void SetMoverEnabled(bool e) override { on = e; }
  void ResetToStart() override { ++resets; }
};

class MapBuilderTest : public ::testing::Test {
 protected:
  // The world is cleared first, and the templates are registered before the level is created from
  // one. The assertion stops the setup before a null level is used.
  void SetUp() override {
    Engine::Instance().ResetWorld();
    LevelTemplates::Register();
    level = Templates::Instantiate("Levels/World1/EditLevel");
    ASSERT_NE(level, nullptr);
    loader = level->GetComponent<MapDataLoader>();
    loader->SetBuilder(std::make_shared<PlayObjectBuilder>());
    // Hands every movable object a FakeMover. This is a global setting, so it outlives the fixture
    // unless it is taken back.
    LevelComponentFactories::Mover() = [](GameObject* o) -> LevelMover* { return o->AddComponent<FakeMover>(); };
  }
  void TearDown() override {
    // Keeps later tests in the same process from getting fake movers.
    LevelComponentFactories::Mover() = nullptr;
    Engine::Instance().ResetWorld();
  }
  Transform* Objects() const { return loader->_objectTransform; }
  ColliderCreator* Creator() const { return level->GetComponentInChildren<ColliderCreator>(true); }

  GameObject* level = nullptr;
  MapDataLoader* loader = nullptr;
};

/// The stored text of what the loader now holds, written the way the editor writes it.
std::string Rewrite(MapDataLoader* loader, int bg) {
  OrderedJson map = OrderedJson::object();
  OrderedJson objects = OrderedJson::array();
  OrderedJson subs = OrderedJson::array();
  for (const auto& rec : loader->LoadedObjects()) {
    if (rec->Config.Type == ObjectType::SubBackground) {
      DecorationEntry d{20, rec->Config.Index, rec->Scale, rec->Object->transform()->position().xy(),
                        rec->Object->transform()->localEulerAngles().z};
      subs.push_back(DecorationEntryToJson(d));
    } else if (rec->Config.Type != ObjectType::Light) {
      objects.push_back(rec->GetJson());
    }
  }
  map["objects"] = objects;
  map["tilemaps"] = OrderedJson::array({loader->CreateTileMapJson()});
  map["bg"] = bg;
  map["sub_bg"] = subs;
  OrderedJson light = loader->GetLightJson();
  // No light gives an empty object, which must not turn into an empty light member.
  if (!light.empty()) map["light"] = light;
  return LevelDocumentCodec::Encode(map);
}

TEST_F(MapBuilderTest, DocumentBuiltAndWrittenAgainIsTheSameText) {
  MapDocument doc = test::SampleLevel();
  doc.subBackgrounds[0].rot = 45;  // the scene keeps whole degrees
  doc.subBackgrounds[0].pos = {3.2f, 4.5f};
  std::string stored = LevelDocumentCodec::Encode(MapDocumentToJson(doc));
  ASSERT_TRUE(loader->LoadMap(stored));

  // Trigger areas hang under the same parent as the objects, so they count among its children.
  EXPECT_EQ(Objects()->childCount(), 14 + 2) << "14 objects and the two mover trigger areas";
  EXPECT_EQ(loader->GetTilemapCount(), 38);
  EXPECT_EQ(loader->_subBackground->childCount(), 2);
  ASSERT_NE(loader->_lightObject, nullptr);
  EXPECT_EQ(level->GetComponentInChildren<StaticBackground>()->GetComponent<LevelItemLook>()->sprite,
            "Backgrounds/Bg2");
  // Compares the built scene with the text it came from, so a value lost between document, object
  // and record is found here.
  EXPECT_EQ(Rewrite(loader, doc.bg), stored);
}

TEST_F(MapBuilderTest, RefusedDocumentBuildsNothing) {
  std::string stored = LevelDocumentCodec::Encode(MapDocumentToJson(test::SampleLevel()));
  // Changes one character in the middle to another letter of the base64 alphabet, as a damaged
  // copy might have it.
  stored[stored.size() / 2] = stored[stored.size() / 2] == 'A' ? 'B' : 'A';
  std::string error;
  EXPECT_FALSE(loader->LoadMap(stored, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(loader->LoadMap(""));
  // The text has to be refused before the first object is made, so no half-built level is left
  // behind.
  EXPECT_EQ(Objects()->childCount(), 0);
  EXPECT_EQ(loader->GetTilemapCount(), 0);
  EXPECT_TRUE(loader->LoadedObjects().empty());
}

TEST_F(MapBuilderTest, EntriesAreSkippedOrKeptPerTheirItemAndId) {
  // The first entry's tile calls for the id 40 * 10000 - 7 = 399993, so 12345 does not match. The
  // second has a matching id but an index without an item. The third has the right id and a kind
  // that is not built. In the tile data each underscore is an empty cell, so cells 1 and 2 of the
  // four are filled.
  OrderedJson dt = OrderedJson::parse(R"({"objects":[
    {"type":4,"index":0,"scale":[1,1],"tile":[40,-7],"tid":12345},
    {"type":4,"index":9,"scale":[1,1],"tile":[-30,0],"tid":-300000},
    {"type":21,"index":0,"scale":[1,1],"tile":[1,1],"tid":10001},
    {"type":6,"index":0,"scale":[-1,1],"rot":0,"tile":[2,3],"tid":20003,"size":[1,1]}],
    "tilemaps":[{"x0":0,"x1":3,"y0":0,"y1":0,"data":"_0000000100000000_"}]})");
  ASSERT_TRUE(loader->LoadMapWithJson(dt));
  EXPECT_EQ(Objects()->childCount(), 1) << "mismatched id, unknown item and unbuilt kind make no object";
  EXPECT_EQ(loader->_maxTileX, 40) << "the dropped entry still widens the extents";
  EXPECT_EQ(loader->_minTileY, -7);
  EXPECT_EQ(loader->_minTileX, 0) << "an item not in the catalogue is skipped before its tile counts";

  GameObject* start = Objects()->GetChild(0)->gameObject();
  Vec3 centre = loader->GetWorldPos2({2, 3});
  EXPECT_FLOAT_EQ(start->transform()->position().x, centre.x);
  EXPECT_FLOAT_EQ(start->transform()->localScale().x, -1);
  EXPECT_EQ(start->GetComponentInChildren<Rigidbody2D>()->gravityScale(), 0) << "the start figure stands still";

  // 0.74 and 1.38 lie in cells 1 and 2. Tile id 0 is a real tile, which is why emptiness is asked
  // for separately.
  EXPECT_EQ(loader->GetTileDataAt({0.64f * 1 + 0.1f, 0.1f, 0}).tileId, 1);
  EXPECT_EQ(loader->GetTileDataAt({0.64f * 2 + 0.1f, 0.1f, 0}).tileId, 0);
  EXPECT_TRUE(loader->IsEmptyTile(Vec2i{0, 0}));
  EXPECT_TRUE(loader->IsEmptyTile(Vec2i{3, 0}));

  ASSERT_TRUE(loader->LoadMapWithJson(
      OrderedJson::parse(R"({"tilemaps":[{"x0":10,"x1":11,"y0":0,"y1":0,"data":"E000FFFF00000002"}]})")));
  EXPECT_TRUE(loader->IsEmptyTile(Vec2i{10, 0})) << "tile id 65535 is no tile";
  // The two tiles of the first document are still there beside the new one: a second load adds to
  // the level without clearing it. In the word E000FFFF the lower half, 65535, marks an empty
  // cell.
  EXPECT_EQ(loader->GetTilemapCount(), 3);
}

TEST_F(MapBuilderTest, MovableKindsMoveWhateverTheDocumentSays) {
  // Type 10 moves although its entry says false, while type 22 moves because its entry says true.
  OrderedJson dt = OrderedJson::parse(R"({"objects":[
    {"type":10,"index":0,"scale":[1,1],"tile":[0,0],"tid":0,"can_move":false},
    {"type":22,"index":0,"scale":[1,1],"tile":[1,0],"tid":10000,"can_move":true,"move":{"index":1,"trigger":3,"trigger_info":[5,6,2,3]}}]})");
  ASSERT_TRUE(loader->LoadMapWithJson(dt));
  ASSERT_EQ(loader->LoadedObjects().size(), 2u);
  for (const auto& rec : loader->LoadedObjects()) {
    EXPECT_TRUE(rec->CanMove) << ObjectTypeName(rec->Config.Type);
    auto* mover = rec->Object->GetComponent<FakeMover>();
    ASSERT_NE(mover, nullptr);
    EXPECT_TRUE(mover->on);
    EXPECT_EQ(mover->resets, 1) << "play puts loaded movers back to their start";
  }
  const auto& trap = loader->LoadedObjects()[1];
  EXPECT_EQ(trap->Object->GetComponent<FakeMover>()->data.StartIndex, 1);
  ASSERT_NE(trap->MoveTriggerObject, nullptr);
  EXPECT_TRUE(trap->MoveTriggerObject->activeSelf()) << "a manual trigger shows its area";
  // The first two numbers of trigger_info are a place in the world, not an offset from the trap.
  EXPECT_FLOAT_EQ(trap->MoveTriggerObject->transform()->position().x, 5);
  // The other object has a trigger area as well, but without a manual trigger it stays hidden.
  EXPECT_FALSE(loader->LoadedObjects()[0]->MoveTriggerObject->activeSelf());
}

TEST_F(MapBuilderTest, DrawingPlacesObjectsAtCellCentresAndWallsInCells) {
  const TileItemData& spike = *loader->FindItemDataWithType(ObjectType::Spike, 0);
  // 1.0 / 0.64 = 1.56 and 1.5 / 0.64 = 2.34, so the point falls in cell (1, 2), whose centre is
  // (1.5 * 0.64, 2.5 * 0.64) = (0.96, 1.6).
  auto rec = loader->Draw({1.0f, 1.5f, 0}, spike, false, false, 0);
  ASSERT_TRUE(rec && rec->Object);
  EXPECT_EQ(rec->Tile, (Vec2i{1, 2}));
  EXPECT_FLOAT_EQ(rec->Object->transform()->position().x, 0.96f);
  EXPECT_FLOAT_EQ(rec->Object->transform()->position().y, 1.6f);

  const TileItemData& wall = *loader->FindItemDataWithType(ObjectType::Wall1, 0);
  // A wall becomes a tile and has no object of its own, hence no record. The turn by 270 degrees
  // is kept as the rotated flag without a flip.
  EXPECT_EQ(loader->Draw({1.0f, 0.1f, 0}, wall, false, false, 270), nullptr);
  TileData d = loader->GetTileDataAt({1.0f, 0.1f, 0});
  EXPECT_EQ(d.tileId, 1);
  EXPECT_TRUE(d.rotated90 && !d.flipX && !d.flipY);
  // The way back from the stored tile to its item has to end at the wall that was drawn.
  EXPECT_EQ(loader->GetTileItemConfigByTileData(d)->Type, ObjectType::Wall1);
  loader->Erase({1.0f, 0.1f, 0});
  EXPECT_TRUE(loader->IsEmptyTile(Vec3{1.0f, 0.1f, 0}));
}

TEST_F(MapBuilderTest, LimitBoundsAndTileEntryOfAnEmptyLevel) {
  // An empty level gives the form of an area without cells, the same one the codec accepts.
  EXPECT_EQ(CanonicalJson::Write(loader->CreateTileMapJson()), R"({"x0":0,"x1":-1,"y0":0,"y1":-1,"data":""})");
  EXPECT_TRUE(loader->GetLightJson().empty());
  const TileItemData& wall = *loader->FindItemDataWithType(ObjectType::Wall0, 0);
  // The wall fills cell (9, 4), but the lower limit still counts from cell 0. Two cells are added
  // sideways and five up and down: x runs from 0 - 2 = -2 to 9 + 2 = 11 cells, y from 0 - 5 = -5
  // to 4 + 5 = 9, each times 0.64.
  loader->Draw(Vec3{0.64f * 9 + 0.1f, 0.64f * 4 + 0.1f, 0}, wall, false, false, 0);
  BoundsBox b = loader->GetLimitBounds();
  EXPECT_FLOAT_EQ(b.min().x, -1.28f);
  EXPECT_FLOAT_EQ(b.max().x, 0.64f * 11);
  EXPECT_FLOAT_EQ(b.min().y, -3.2f);
  EXPECT_FLOAT_EQ(b.max().y, 0.64f * 9);
}

TEST_F(MapBuilderTest, WallCollidersAreMergedAndSurplusOnesRemoved) {
  // The six cells form one block of 3 by 2 and must end up in a single box of 1.92 by 1.28,
  // centred at (0.96, 0.64). The tile at x 5 stands apart and gets a box of its own.
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 2; ++y) loader->_tilemap->SetTile({x, y}, TileData::FromWall(0, false, false, 0).ToWord());
  loader->_tilemap->SetTile({5, 0}, TileData::FromWall(1, false, false, 0).ToWord());
  loader->_tilemap->SetTile({7, 0}, TileData::FromWall(2, false, false, 0).ToWord());  // not solid by default
  Engine::Instance().Step(1.0f / 60);  // the creator builds when it starts
  ColliderCreator* creator = Creator();
  ASSERT_EQ(creator->colliderCount(), 2);
  GameObject* first = creator->transform()->GetChild(0)->gameObject();
  EXPECT_EQ(first->name(), "Wall 0");
  auto* box = first->GetComponent<BoxCollider2D>();
  EXPECT_FLOAT_EQ(box->size().x, 1.92f);
  EXPECT_FLOAT_EQ(box->size().y, 1.28f);
  EXPECT_FLOAT_EQ(first->transform()->position().x, 0.96f);
  EXPECT_FLOAT_EQ(first->transform()->position().y, 0.64f);

  loader->_tilemap->SetTile({5, 0}, Tilemap::kEmpty);
  creator->CreateCollider();
  creator->CreateCollider();  // twice in one frame: the wall destroyed by the first run is not reused
  loader->_tilemap->SetTile({5, 0}, TileData::FromWall(1, false, false, 0).ToWord());
  creator->CreateCollider();
  EXPECT_EQ(creator->colliderCount(), 2);
  int liveWalls = 0;
  // A destroyed object can still be among the children until the frame is over, so only live ones
  // are counted.
  for (Transform* c : creator->transform()->children()) liveWalls += NotDestroyed(c->gameObject()) ? 1 : 0;
  EXPECT_EQ(liveWalls, 2) << "the second wall is a live object, not the destroyed one";
  loader->_tilemap->SetTile({5, 0}, Tilemap::kEmpty);
  creator->CreateCollider();
  // The destroyed wall leaves the list of children during this step; before it, childCount could
  // still include it.
  Engine::Instance().Step(1.0f / 60);
  EXPECT_EQ(creator->colliderCount(), 1);
  EXPECT_EQ(creator->transform()->childCount(), 1) << "the surplus wall is gone";
}

TEST_F(MapBuilderTest, UpdaterPairsTeleportsAndKeysWithDoorsInOrder) {
  std::vector<FakeTeleport*> ports;
  // The objects are made before the first step because the updater pairs what it finds when it
  // starts. Pairs follow the order of the children: 0 with 1, 2 with 3, and 4 stays alone.
  for (int i = 0; i < 5; ++i) ports.push_back(GameObject::Create("Teleport", Objects())->AddComponent<FakeTeleport>());
  std::vector<FakeKey*> keys;
  std::vector<FakeDoor*> doors;
  for (int i = 0; i < 3; ++i) keys.push_back(GameObject::Create("Key", Objects())->AddComponent<FakeKey>());
  for (int i = 0; i < 2; ++i) doors.push_back(GameObject::Create("Door", Objects())->AddComponent<FakeDoor>());
  Engine::Instance().Step(1.0f / 60);
  EXPECT_EQ(ports[0]->destination, ports[1]->transform());
  EXPECT_EQ(ports[1]->destination, ports[0]->transform());
  EXPECT_EQ(ports[2]->destination, ports[3]->transform());
  EXPECT_EQ(ports[4]->destination, nullptr) << "the odd one out has no destination";
  EXPECT_EQ(keys[0]->door, doors[0]);
  EXPECT_EQ(keys[1]->door, doors[1]);
  // A fake key starts without a door, so this shows that the third key is given none, not that it
  // is called at all.
  EXPECT_EQ(keys[2]->door, nullptr);
  EXPECT_EQ(loader->GetAllTeleports().size(), 5u);
  EXPECT_EQ(loader->GetAllKeyObjects().size(), 3u);
}

TEST_F(MapBuilderTest, UpdaterPairsAgainOneSecondAfterTheLastTileChange) {
  Engine::Instance().Step(1.0f / 60);  // the updater starts with nothing to pair
  auto* a = GameObject::Create("Teleport", Objects())->AddComponent<FakeTeleport>();
  auto* b = GameObject::Create("Teleport", Objects())->AddComponent<FakeTeleport>();
  // The tile change starts the wait.
  loader->_tilemap->SetTile({0, 0}, 1);
  for (int i = 0; i < 30; ++i) Engine::Instance().Step(1.0f / 60);
  loader->_tilemap->SetTile({1, 0}, 1);  // restarts the wait
  // 50 steps are 0.83 seconds after the second change but 1.33 after the first. Without the
  // restart the pairing would have happened by now.
  for (int i = 0; i < 50; ++i) Engine::Instance().Step(1.0f / 60);
  EXPECT_NE(a->destination, b->transform()) << "still waiting";
  // Brings the time since the second change to 65 steps, or 1.08 seconds.
  for (int i = 0; i < 15; ++i) Engine::Instance().Step(1.0f / 60);
  EXPECT_EQ(a->destination, b->transform());
  EXPECT_EQ(b->destination, a->transform());
}

TEST_F(MapBuilderTest, EditorLoadRegistersRecordsWithMoversSwitchedOff) {
  auto builder = std::make_shared<EditorObjectBuilder>();
  int touched = 0;
  std::vector<bool> draggable;
  // Counts the objects made touchable and notes for each whether it may be dragged.
  builder->SetTouchInstallers([&](GameObject*, LevelObjectData*, bool drag) { ++touched, draggable.push_back(drag); },
                              [](GameObject*) {});
  loader->SetBuilder(builder);
  std::vector<ObjectType> registered;
  loader->onEditorObjectLoaded = [&](const std::shared_ptr<LevelObjectData>& r) {
    registered.push_back(r->Config.Type);
  };
  std::string background;
  loader->onEditorBackgroundLoaded = [&](const TileItemData& item) { background = item.Sprite; };
  OrderedJson dt = OrderedJson::parse(R"({"objects":[
    {"type":22,"index":0,"scale":[1,1],"tile":[1,0],"tid":10000,"can_move":true,"move":{"index":2}}],
    "bg":99,"sub_bg":[{"type":20,"index":2,"scale":[1,1],"pos":[1.29,-0.01],"rot":30.7}],"light":{"pos":[2,2]}})");
  ASSERT_TRUE(loader->LoadMapWithJson(dt));
  // Objects are reported first, then decorations, then the light, and the drag flags below follow
  // the same order.
  EXPECT_EQ(registered, (std::vector<ObjectType>{ObjectType::SpikeTrap, ObjectType::SubBackground, ObjectType::Light}));
  EXPECT_EQ(background, "Backgrounds/Bg0") << "an unknown background falls back to index 0";
  EXPECT_EQ(touched, 3);
  // The trap belongs to a cell and is not dragged, while the decoration and the light have free
  // positions.
  EXPECT_EQ(draggable, (std::vector<bool>{false, true, true}));
  const auto& trap = loader->LoadedObjects()[0];
  EXPECT_FALSE(trap->Object->GetComponent<FakeMover>()->on) << "editor movers wait for a preview";
  // The expected alpha equals 100 / 255.
  EXPECT_FLOAT_EQ(trap->Object->GetComponent<LevelItemLook>()->color.a, 0.39215687f);
  const auto& deco = loader->LoadedObjects()[1];
  EXPECT_FLOAT_EQ(deco->Object->transform()->position().x, 1.2f) << "cut to one decimal toward minus infinity";
  // Toward minus infinity -0.01 becomes -0.1; cutting toward zero would give 0.
  EXPECT_FLOAT_EQ(deco->Object->transform()->position().y, -0.1f);
  // The angle loses its fraction as well: 30.7 becomes 30.
  EXPECT_EQ(deco->Rotation, 30);
  EXPECT_EQ(CanonicalJson::Write(loader->GetLightJson()), R"({"pos":[2,2]})");
}

}  // namespace
}  // namespace umb
