/*
 * Drives the editor's manager directly: the tests place, erase, move and save things in an open
 * level, then read back its object list, counts, connectors and encoded text. The fixture opens
 * the editor before a test body runs, so Manager() is ready and a test starts from its own opened
 * level. Cells are given as tile coordinates and turned into world positions through the loader
 * where a call needs them. Most checks compare the manager's state before and after one edit, so
 * the order of placements inside a test matters.
 */
#include "editor/core/connector.h"
#include "editor/panels/tile_button.h"
#include "editor/panels/tool_property.h"
#include "editor_fixture.h"
#include "level/encode_utils.h"
#include "platform/tilemap/tilemap.h"

namespace umb::test {
namespace {

class EditorManagerTest : public EditorFixture {
 protected:
  void SetUp() override {
    // The base set-up has to run first, since opening the editor builds on what it prepares.
    EditorFixture::SetUp();
    OpenEditor();
  }
  // Walks the object list instead of asking GetObjectCount, so a test can check the list and the
  // manager's own count against each other.
  int Count(ObjectType t) const {
    int n = 0;
    for (const auto& o : Manager()->Objects()) n += o->Config.Type == t;
    return n;
  }
  // Counts active game objects rather than the length of the list, so a connector that is kept but
  // switched off does not pass for a pair.
  int ActiveConnectors() const {
    int n = 0;
    for (Connector* c : Manager()->Connectors()) n += c->gameObject()->activeSelf();
    return n;
  }
  bool HasTile(Vec2i c) const { return !Manager()->Loader()->IsEmptyTile(c); }
};

TEST_F(EditorManagerTest, LimitsMoveTheSingleStartAndUnlimitedItemsPile) {
  Place(ObjectType::Start, {0, 0});
  Place(ObjectType::Start, {3, 0});
  // The second START takes the place of the first: one entry is left, and it sits at {3, 0}, not
  // {0, 0}.
  EXPECT_EQ(Count(ObjectType::Start), 1);
  EXPECT_EQ(Manager()->GetObjectCount(ObjectType::Start, 0), 1);
  EXPECT_EQ(Manager()->Objects().back()->Tile, (Vec2i{3, 0}));
  for (int i = 0; i < 4; ++i) Place(ObjectType::Spike, {i, 5});
  EXPECT_EQ(Manager()->GetObjectCount(ObjectType::Spike, 0), 4);
}

TEST_F(EditorManagerTest, TilesAndObjectsReplaceEachOtherButDecorationsLeaveTiles) {
  Place(ObjectType::Wall0, {1, 1});
  ASSERT_TRUE(HasTile({1, 1}));
  Place(ObjectType::Key, {1, 1});
  EXPECT_FALSE(HasTile({1, 1})) << "an object replaces a tile";
  Place(ObjectType::Door, {1, 1});
  EXPECT_EQ(Count(ObjectType::Key), 0) << "an object replaces an object";
  EXPECT_EQ(Manager()->GetObjectCount(ObjectType::Key, 0), 0);
  Place(ObjectType::Wall1, {1, 1});
  EXPECT_EQ(Count(ObjectType::Door), 0) << "a tile replaces an object";

  // Cell {1, 1} still holds the Wall1 tile here. The decoration goes through Draw with a world
  // position, and both have to be there afterwards.
  const TileItemData* deco = Manager()->Config().FindItemDataWithType(ObjectType::SubBackground, 0);
  Manager()->Draw(Manager()->Loader()->GetWorldPos2({1, 1}), *deco, false, false, 0);
  EXPECT_TRUE(HasTile({1, 1}));
  EXPECT_EQ(Manager()->SubBgObjects().size(), 1u);
  Manager()->Erase(Manager()->Loader()->GetWorldPos2({1, 1}));
  EXPECT_EQ(Manager()->SubBgObjects().size(), 1u) << "erasing leaves decorations to the delete button";
}

TEST_F(EditorManagerTest, ConnectorsPairKeysWithDoorsAndPortalsInPlacementOrder) {
  for (int i = 0; i < 3; ++i) Place(ObjectType::Key, {i, 0});
  for (int i = 0; i < 2; ++i) Place(ObjectType::Door, {i, 3});
  // Three keys and two doors make two pairs; the third key stays without a connector.
  EXPECT_EQ(ActiveConnectors(), 2);
  // Objects() keeps placement order, so indexes 0 to 2 are the keys and 3 and 4 the doors. The
  // first connector therefore runs from the first key to the first door.
  EXPECT_EQ(Manager()->Connectors()[0]->StartObject(), Manager()->Objects()[0]->Object);
  EXPECT_EQ(Manager()->Connectors()[0]->EndObject(), Manager()->Objects()[3]->Object);
  for (int i = 0; i < 3; ++i) Place(ObjectType::Teleport, {i, 6});
  // Portals pair among themselves: three of them add one connector to the two existing ones, and
  // the last portal waits for a partner.
  EXPECT_EQ(ActiveConnectors(), 3);
  // Removing the first key frees its door, which the formerly unpaired third key makes up for, so
  // the total stays at 2 + 1.
  Manager()->RemoveObject(Manager()->Objects()[0]);
  EXPECT_EQ(ActiveConnectors(), 3) << "two keys, two doors, three portals";
}

TEST_F(EditorManagerTest, PlacedObjectsGetTheirOwnLooksButNoFarLayerOfTheirOwn) {
  auto named = [](const std::string& name) {
    int n = 0;
    World::Instance().ForEachObject([&](GameObject* o) { n += o->name() == name; }, true);
    return n;
  };
  // The counts are taken before anything is placed, so objects that the opened editor already owns
  // do not disturb the comparison.
  const int farLayers = named("FarLayer"), glows = named("HazardGlow");
  const ObjectType kinds[] = {ObjectType::Spike, ObjectType::RectEnemy, ObjectType::Key, ObjectType::Moving0,
                              ObjectType::SpikeTrap, ObjectType::Teleport};
  // Every second cell is used, from {0, 4} to {10, 4}, so that no object replaces its neighbour.
  for (int i = 0; i < 6; ++i) Place(kinds[i], {i * 2, 4});
  EXPECT_EQ(named("FarLayer"), farLayers) << "the far layer belongs to the level once";
  EXPECT_GT(named("HazardGlow"), glows) << "hazards still glow through the darkness";
}

TEST_F(EditorManagerTest, TheDocumentWritesBackgroundZeroAndNoLightUntilThereIsOne) {
  OrderedJson j = Manager()->GetMapJson();
  EXPECT_EQ(j["bg"], 0);
  EXPECT_FALSE(j.contains("light"));
  Place(ObjectType::Light, {2, 2});
  j = Manager()->GetMapJson();
  ASSERT_TRUE(j.contains("light"));
  EXPECT_TRUE(j["objects"].empty()) << "the light is not an object entry";
}

TEST_F(EditorManagerTest, MovingOntoATileOrAnObjectChangesNothing) {
  auto key = Place(ObjectType::Key, {0, 0});
  Place(ObjectType::Wall0, {1, 0});
  Place(ObjectType::Door, {-1, 0});
  // The encoded text covers the whole document, so a refused move that still altered any stored
  // value would show up in the comparison.
  std::string before = Manager()->GetEncodedMap();
  EXPECT_FALSE(Manager()->TranslateObject(key, {1, 0}));
  EXPECT_FALSE(Manager()->TranslateObject(key, {-1, 0}));
  EXPECT_EQ(Manager()->GetEncodedMap(), before);
  EXPECT_TRUE(Manager()->TranslateObject(key, {0, 1}));
  EXPECT_EQ(key->Tile, (Vec2i{0, 1}));
}

// Edits through the panels and buttons are changes like any other: exit asks, and a verified level is no
// longer verified once it was changed.
TEST_F(EditorManagerTest, PanelEditsMarkTheLevelChangedAndUnverified) {
  auto spike = Place(ObjectType::Spike, {0, 0});
  // Begin from a saved, clean and verified level; otherwise the flags checked at the end could
  // stem from placing the spike and not from the button.
  Manager()->Save();
  Manager()->Dirty = false;
  UserDefault::SetEditorLevelVerify(kLevelId, true);
  ChooseTool(2);
  Select()->SetTarget(spike->Object);
  Frames(1);
  auto* tools = FindObjectOfType<ToolProperty>();
  ASSERT_NE(tools, nullptr);
  EXPECT_FALSE(Manager()->Dirty) << "opening the panels is no change";
  tools->_buttons[static_cast<int>(TileButton::FuncType::RotateRight)]->OnPressed();
  Frames(1);
  // A right turn takes 90 degrees off, and the result wraps into the positive range: 0 - 90 is
  // stored as 270.
  EXPECT_EQ(spike->Rotation, 270);
  EXPECT_TRUE(Manager()->Dirty);
  EXPECT_FALSE(UserDefault::IsEditorLevelVerify(kLevelId));
}

TEST_F(EditorManagerTest, ALevelWhoseDigestDoesNotMatchOpensEmpty) {
  Place(ObjectType::Start, {0, 0});
  std::string text = Manager()->GetEncodedMap();
  // The same document, changed after it was signed.
  OrderedJson wrapper = OrderedJson::parse(EncodeUtils::DecompressionString(text));
  // Only the payload under "dt" changes while the rest of the wrapper is written back as it was,
  // so the digest no longer fits.
  wrapper["dt"]["bg"] = 3;
  ASSERT_TRUE(_folder->WriteAtomic(kLevelId, EncodeUtils::CompressionString(wrapper.dump())));
  // Dirty is set and a START is in the level beforehand, so the checks below prove that a failed
  // opening clears both.
  Manager()->Dirty = true;
  EXPECT_FALSE(Manager()->OpenLevel(kLevelId));
  EXPECT_TRUE(Manager()->Objects().empty());
  EXPECT_FALSE(Manager()->Dirty);
}

}  // namespace
}  // namespace umb::test
