/*
 * Fills the template table with factories that build the level root and the placeable objects from
 * engine objects, components and looks drawn in code. Registering creates no scene objects; they
 * appear when a template is instantiated under a parent. The level factory also hands the loader
 * pointers to the parts it creates, so the loader need not search the tree. Simple items share one
 * table-driven factory, while the start marker, decoration and light have their own. Sorting
 * orders run from -100 for the backdrop through -50 for decorations and 5 to 20 for the start
 * marker and items up to 30 for the light.
 */
#include "level/level_templates.h"

#include <string>

#include "level/collider_creator.h"
#include "level/level_item_look.h"
#include "level/map_data_loader.h"
#include "level/static_background.h"
#include "level/tilemap_updater.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scenes.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/tilemap/tilemap.h"

namespace umb {

namespace {

// Table items keep the default size, so their collider sizes are read against a 0.64 square: the
// spike's 0.56 by 0.32 box has half the height of its look.
LevelItemLook* Look(GameObject* obj, const std::string& sprite, Rgba color, int order, Vec2 size = {0.64f, 0.64f}) {
  auto* look = obj->AddComponent<LevelItemLook>();
  look->sprite = sprite;
  look->color = color;
  look->sortingOrder = order;
  look->size = size;
  return look;
}

BoxCollider2D* Box(GameObject* obj, Vec2 size, bool trigger) {
  auto* box = obj->AddComponent<BoxCollider2D>();
  box->setSize(size);
  box->setIsTrigger(trigger);
  return box;
}

// The path is the registration key and, after its slash, the object's name. When the collider
// width is zero, `trigger` has no effect.
struct ItemTemplate {
  const char* path;
  const char* sprite;
  Rgba color;
  Vec2 collider;  // zero: none
  bool trigger;
  const char* tag;
};

// Looks are named shapes drawn in code; the play side adds behaviour to these templates or replaces them.
const ItemTemplate kItems[] = {
    {"LevelObjects/Spike", "Items/Spike", {1.0f, 0.25f, 0.3f, 1}, {0.56f, 0.32f}, true, "Spike"},
    {"LevelObjects/RectEnemy", "Items/RectEnemy", {1.0f, 0.45f, 0.1f, 1}, {0.6f, 0.6f}, true, "Enemy"},
    {"LevelObjects/GravityButton", "Items/GravityButton", {0.4f, 0.8f, 1.0f, 1}, {0.64f, 0.2f}, true, "Untagged"},
    {"LevelObjects/Goal", "Items/Goal", {0.7f, 0.4f, 1.0f, 1}, {0.5f, 0.5f}, true, "Goal"},
    {"LevelObjects/Checkpoint", "Items/Checkpoint", {0.3f, 1.0f, 0.5f, 1}, {0.5f, 0.64f}, true, "Untagged"},
    {"LevelObjects/MovingPlatform",
     "Items/MovingPlatform",
     {0.9f, 0.9f, 0.6f, 1},
     {0.64f, 0.64f},
     false,
     "MovingPlatform"},
    {"LevelObjects/Jumper", "Items/Jumper", {1.0f, 0.9f, 0.2f, 1}, {0.64f, 0.3f}, true, "Untagged"},
    {"LevelObjects/Key", "Items/Key", {1.0f, 0.8f, 0.3f, 1}, {0.4f, 0.4f}, true, "Untagged"},
    {"LevelObjects/Door", "Items/Door", {0.8f, 0.6f, 0.3f, 1}, {0.64f, 0.64f}, false, "Untagged"},
    {"LevelObjects/SpikeTrap", "Items/SpikeTrap", {1.0f, 0.3f, 0.5f, 1}, {0.56f, 0.56f}, true, "Spike"},
    {"LevelObjects/GravityChanger", "Items/GravityChanger", {0.3f, 0.6f, 1.0f, 0.8f}, {0.64f, 0.64f}, true, "Untagged"},
    {"LevelObjects/Teleport", "Items/Teleport", {0.2f, 1.0f, 1.0f, 1}, {0.5f, 0.5f}, true, "Untagged"},
    {"LevelObjects/MoveTrigger", "Items/MoveTrigger", {1.0f, 1.0f, 1.0f, 0.25f}, {0.64f, 0.64f}, true, "Untagged"},
};

// Looks before registering, so a template that was there before this call wins and running
// Register a second time changes nothing.
void RegisterIfAbsent(const std::string& path, Templates::Factory factory) {
  if (!Templates::Exists(path)) Templates::Register(path, std::move(factory));
}

GameObject* BuildEditLevel(Transform* parent) {
  GameObject* root = GameObject::Create("EditLevel", parent);
  auto* loader = root->AddComponent<MapDataLoader>();

  GameObject* bg = GameObject::Create("Background", root->transform());
  bg->transform()->setLocalPosition({0, 0, 10});
  Look(bg, "Backgrounds/Bg0", {1, 1, 1, 1}, -100, {1, 1});
  loader->_background = bg->AddComponent<StaticBackground>();

  // Decorations get depth 5 from this parent. The loader reads that depth back when it places them
  // and changes just x and y.
  GameObject* deco = GameObject::Create("SubBackground", root->transform());
  deco->transform()->setLocalPosition({0, 0, 5});

  GameObject* tiles = GameObject::Create("Tilemap", root->transform());
  loader->_tilemap = tiles->AddComponent<Tilemap>();
  tiles->AddComponent<TilemapUpdater>();
  // Objects and wall colliders hang under the tilemap, so they move with the grid that their cells
  // are computed from.
  GameObject* objects = GameObject::Create("Objects", tiles->transform());
  GameObject* walls = GameObject::Create("WallColliders", tiles->transform());
  walls->AddComponent<ColliderCreator>()->tilemap = loader->_tilemap;

  GameObject* light = GameObject::Create("LightContainer", root->transform());

  // The loader parents what it instantiates to these three transforms: cell objects, decorations
  // and the light.
  loader->_objectTransform = objects->transform();
  loader->_subBackground = deco->transform();
  loader->_lightContainer = light->transform();
  return root;
}

}  // namespace

void LevelTemplates::Register() {
  RegisterIfAbsent("Levels/World1/EditLevel", BuildEditLevel);
  for (const ItemTemplate& t : kItems) {
    // The factory captures its own copy of the row and so does not depend on the loop variable.
    ItemTemplate item = t;
    RegisterIfAbsent(item.path, [item](Transform* parent) {
      std::string name = item.path;
      GameObject* obj = GameObject::Create(name.substr(name.find('/') + 1), parent);
      obj->setTag(item.tag);
      Look(obj, item.sprite, item.color, 10);
      if (item.collider.x > 0) Box(obj, item.collider, item.trigger);
      // A kinematic body is moved by code and not pulled by gravity. The tag decides, so a new row
      // with this tag gets such a body too.
      if (std::string(item.tag) == "MovingPlatform")
        obj->AddComponent<Rigidbody2D>()->setBodyType(Rigidbody2D::BodyType::Kinematic);
      return obj;
    });
  }
  RegisterIfAbsent("LevelObjects/Start", [](Transform* parent) {
    GameObject* obj = GameObject::Create("Start", parent);
    Look(obj, "Items/Start", {1, 1, 1, 0.6f}, 5);
    GameObject* figure = GameObject::Create("Player", obj->transform());
    Look(figure, "Items/PlayerFigure", {0.95f, 0.95f, 1, 1}, 20, {0.5f, 0.5f});
    // The loader sets this body's gravity to zero when it places a start marker, so that the
    // figure stays on it.
    figure->AddComponent<Rigidbody2D>();
    figure->setTag("Player");
    return obj;
  });
  RegisterIfAbsent("LevelObjects/SubBackground", [](Transform* parent) {
    GameObject* obj = GameObject::Create("SubBackground", parent);
    // Deco0 is a default look; the loader puts the chosen item's sprite in its place.
    Look(obj, "Decorations/Deco0", {0.6f, 0.7f, 0.9f, 0.5f}, -50, {1.28f, 1.28f});
    return obj;
  });
  RegisterIfAbsent("LevelObjects/Light", [](Transform* parent) {
    GameObject* obj = GameObject::Create("Light", parent);
    // The loader keeps this depth when it moves the light.
    obj->transform()->setLocalPosition({0, 0, -1});
    Look(obj, "Items/Light", {1, 0.95f, 0.8f, 0.35f}, 30, {6.4f, 6.4f});
    return obj;
  });
}

}  // namespace umb
