/*
 * Turns the compiled JSON of a built-in level into live game objects and registers a builder for
 * each level under its template path. Instantiating such a path parses the text, checks the map
 * and the setting, instantiates the level template, lets its loader make the walls and scenery,
 * then places the map's items and the extras by hand. Links come last, since they refer to items
 * by their position in lists: activators index the map's objects, sensors index the extras, and
 * keys, doors and teleports pair up in map order. A JSON error on the way destroys the partly
 * built root.
 */
#include "tools/levelc/runtime/builtin_levels.h"

#include <cstdio>

#include "level/collider_creator.h"
#include "level/level_document.h"
#include "level/level_move_data.h"
#include "level/map_data_loader.h"
#include "level/play_object_builder.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scenes.h"
#include "platform/engine/world.h"
#include "platform/log/debug.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite_renderer.h"
#include "play/camera_move_start.h"
#include "play/level_setting.h"
#include "play/motion/auto_rotate_data_action.h"
#include "play/motion/circular_path_action.h"
#include "play/motion/group_rotate_action.h"
#include "play/motion/move_by_action_ad.h"
#include "play/motion/move_by_reset_action.h"
#include "play/motion/move_object_activator.h"
#include "play/motion/scale_action.h"
#include "play/motion/move_by_action.h"
#include "play/motion/move_object_action.h"
#include "play/motion/move_object_trigger.h"
#include "play/motion/object_looks.h"
#include "play/motion/rotate_action.h"
#include "play/motion/sensor_move_by_action.h"
#include "play/motion/sensor_object.h"
#include "play/objects/enemy_controller.h"
#include "play/objects/guide_controller.h"
#include "play/objects/key.h"
#include "play/objects/sensor.h"
#include "play/play_tuning.h"
#include "play/portal_controller.h"

namespace umb {

namespace {

using Shape = ObjectLooks::Shape;
// One cell as a size vector; the sizes of sprites and colliders below are fractions or multiples
// of it.
const Vec2 kCell{kCellSize, kCellSize};

/// Templates of the map object's kinds in play. Start, goal, checkpoint and teleport come from the play
/// module's templates, the rest from the level objects' (the catalogue's paths).
const char* TemplateFor(ObjectType t) {
  switch (t) {
    case ObjectType::Spike: return "LevelObjects/Spike";
    case ObjectType::RectEnemy: return "LevelObjects/RectEnemy";
    case ObjectType::Start: return "Items/Start";
    case ObjectType::GravityButon0: return "LevelObjects/GravityButton";
    case ObjectType::Goal: return "Items/Goal";
    case ObjectType::Checkpoint0: return "Items/Checkpoint0";
    case ObjectType::Moving0: return "LevelObjects/MovingPlatform";
    case ObjectType::Jumper: return "LevelObjects/Jumper";
    case ObjectType::Key: return "LevelObjects/Key";
    case ObjectType::Door: return "LevelObjects/Door";
    case ObjectType::SpikeTrap: return "LevelObjects/SpikeTrap";
    case ObjectType::GravityChanger: return "LevelObjects/GravityChanger";
    case ObjectType::Teleport: return "Items/Teleport";
    // Kinds without a template end here, and PlaceObject then answers nullptr without a log line.
    default: return nullptr;
  }
}

/// The play templates of start, goal, checkpoint and teleport carry behaviour only; give them a light to see.
void AddLookIfBare(GameObject* go, ObjectType t) {
  // A template that already has a sprite on itself or on a child keeps its own look, so no second
  // picture is laid over it.
  if (go->GetComponentInChildren<SpriteRenderer>(true)) return;
  switch (t) {
    case ObjectType::Goal: {
      ObjectLooks::AddSprite(go, Shape::Disc, {0.75f, 0.45f, 1, 1}, kCell * 0.7f);
      GameObject* glow = GameObject::Create("GoalGlow", go->transform());
      ObjectLooks::AddSprite(glow, Shape::Glow, {0.7f, 0.4f, 1, 0.9f}, kCell * 3.0f, true);
      break;
    }
    case ObjectType::Teleport: {
      ObjectLooks::AddSprite(go, Shape::Disc, {0.2f, 1, 1, 1}, kCell * 0.6f);
      GameObject* glow = GameObject::Create("TeleportGlow", go->transform());
      ObjectLooks::AddSprite(glow, Shape::Glow, {0.2f, 0.9f, 1, 0.7f}, kCell * 2.0f, true);
      break;
    }
    case ObjectType::Checkpoint0:
      ObjectLooks::AddSprite(go, Shape::Diamond, {0.3f, 1, 0.5f, 0.8f}, kCell * 0.5f);
      break;
    case ObjectType::Start:
      ObjectLooks::AddSprite(go, Shape::Frame, {1, 1, 1, 0.25f}, kCell * 0.8f);
      break;
    default: break;
  }
}

// Reads x and y and sets z to 0, whatever else the array holds. An array that is too short or
// holds something other than numbers throws a JSON exception, which BuildCompiledLevel catches.
Vec3 V3(const OrderedJson& a) { return {a.at(0).get<float>(), a.at(1).get<float>(), 0}; }

// Absent optional values become 0: no start delay and the first index. Without a path,
// PathElements keeps its default. The loop and trigger numbers are cast as they are, so they must
// match the enums' values.
LevelMoveData MoveDataOf(const MoveEntry& m) {
  LevelMoveData d;
  d.CycleOption = static_cast<MoveCycleOption>(m.loop);
  d.AccelerationType = m.ease ? MoveAcceleration::EaseOut : MoveAcceleration::ConstantSpeed;
  d.StartIndex = m.index.value_or(0);
  d.startDelay = m.delay.value_or(0);
  if (m.path) d.PathElements = *m.path;
  d.moveTrigger = static_cast<MoveTrigger>(m.trigger);
  return d;
}

// Builds one item of the map and, for keys, doors and teleports, also appends it to the matching
// list. The order of these lists is the map's order, and the caller pairs by it. The nullptr for
// an item that could not be built has to be kept by the caller as a placeholder.
GameObject* PlaceObject(const ObjectEntry& o, Transform* parent, std::vector<GameObject*>& keys,
                        std::vector<GameObject*>& doors, std::vector<GameObject*>& teleports) {
  auto type = static_cast<ObjectType>(o.type);
  const char* path = TemplateFor(type);
  if (!path) return nullptr;
  GameObject* go = Templates::Instantiate(path, parent);
  if (!go) {
    Debug::Log(std::string("Built-in level: template is missing: ") + path);
    return nullptr;
  }
  // Tiles count from the grid's lower left corner, and an object sits in the middle of its cell:
  // tile (3, 0) gives a position of 3.5 by 0.5 cells.
  go->transform()->setPosition({(o.tile.x + 0.5f) * kCellSize, (o.tile.y + 0.5f) * kCellSize, 0});
  go->transform()->setLocalEulerAngles({0, 0, static_cast<float>(o.rot)});
  go->transform()->setLocalScale({o.scale.x, o.scale.y, 1});
  AddLookIfBare(go, type);
  if (o.autoRot) go->AddComponent<AutoRotateLink>()->SetAutoRotation(true, o.rot);
  // Both the flag and the data are needed; movement data on an object that may not move is
  // ignored. A mover that came with the template is reused, so that two movers never drive the
  // same object.
  if (o.canMove && o.move) {
    auto* mover = go->GetComponent<MoveObjectAction>();
    if (!mover) mover = go->AddComponent<MoveObjectAction>();
    mover->ApplyMoveData(MoveDataOf(*o.move));
    // A manual mover waits for its zone, which is a separate object beside it under the same
    // parent and so does not travel with it. The four numbers are x, y, width and height, applied
    // as they stand and not multiplied by the cell size as tiles are.
    if (o.move->trigger == static_cast<int>(MoveTrigger::Manual) && o.move->triggerInfo) {
      if (GameObject* zone = Templates::Instantiate("LevelObjects/MoveTrigger", parent)) {
        auto* trig = zone->GetComponent<MoveObjectTrigger>();
        const auto& ti = *o.move->triggerInfo;
        zone->transform()->setPosition({ti[0], ti[1], 0});
        if (trig) {
          trig->SetMoveObject(mover);
          trig->SetScale({ti[2], ti[3]});
        }
      }
    }
  }
  if (type == ObjectType::Key) keys.push_back(go);
  if (type == ObjectType::Door) doors.push_back(go);
  if (type == ObjectType::Teleport) teleports.push_back(go);
  return go;
}

/// Kills on contact: enemies act on trigger contacts, so a solid block or star becomes a trigger.
void MakeDeadly(GameObject* go) {
  go->setLayer(PlayLayers::Item);
  // Only colliders that exist at this moment are switched, so callers add theirs before calling
  // MakeDeadly.
  for (auto* c : go->GetComponents<Collider2D>()) c->setIsTrigger(true);
  go->AddComponent<EnemyController>();
}

/// Grows to `size` and back in `time` seconds each way, for ever (drives the object's ScaleAction).
class ScalePulse : public Component {
 public:
  float size = 2, time = 1;
  void Start() override {
    // Both ends of the pulse are measured from the scale read here. PlaceExtra adds this component
    // before it sets the object's own scale, so this has to run after that.
    _action = GetComponent<ScaleAction>();
    _base = transform()->localScale();
  }
  void Update() override {
    // Each new leg waits for the last one to finish, and without a ScaleAction the object stays
    // still. With size 1.5 and time 2 the object grows for 2 seconds, then shrinks for 2, a cycle
    // of about 4 seconds.
    if (!_action || !_action->IsDone()) return;
    _grown = !_grown;
    float k = _grown ? size : 1.0f;
    // The target comes from the base and not from the current scale, so rounding can't build up
    // over many cycles: a base of 2 with size 1.5 goes to 3, back to 2, then to 3 again.
    _action->scaleTo(time, _base.x * k, _base.y * k);
  }

 private:
  ScaleAction* _action = nullptr;
  Vec3 _base{1, 1, 1};
  bool _grown = false;
};

// Builds one template-only extra and appends exactly one entry to `made`, nullptr when nothing
// could be built. Sensors name their targets by index into that list, so a skipped entry would
// shift all later ones. A missing field throws out of here to BuildCompiledLevel.
void PlaceExtra(const OrderedJson& e, Transform* parent, std::vector<GameObject*>& made) {
  const std::string kind = e.at("kind").get<std::string>();
  Vec3 pos = V3(e.at("pos"));
  float rot = e.at("rot").get<float>();
  GameObject* go = nullptr;
  if (kind == "guide") {
    go = Templates::Instantiate("LevelObjects/Guide", parent);
    if (go) {
      // The area sizes the zone that notices the player, while the lift and the rotation go to the
      // guide's picture alone.
      if (auto* box = go->GetComponent<BoxCollider2D>()) box->setSize({e.at("area").at(0).get<float>(), e.at("area").at(1).get<float>()});
      if (auto* g = go->GetComponent<GuideController>(); g && g->guideSprite) {
        g->guideSprite->transform()->setLocalPosition({0, e.at("lift").get<float>(), 0});
        g->guideSprite->transform()->setLocalEulerAngles({0, 0, rot});
      }
      // The rotation has been spent on the picture; clearing it keeps the shared code at the end
      // from turning the zone as well.
      rot = 0;
    }
  } else if (kind == "sensor") {
    // Only the zone is set up here. What it arms is linked in BuildCompiledLevelChecked, when all
    // extras exist.
    go = Templates::Instantiate("LevelObjects/Sensor", parent);
    if (go)
      if (auto* box = go->GetComponent<BoxCollider2D>()) box->setSize({e.at("area").at(0).get<float>(), e.at("area").at(1).get<float>()});
  } else if (kind == "waypoint") {
    bool sensor = e.at("sensor").get<bool>();
    std::string mode = e.value("mode", std::string("plain"));
    std::vector<Vec3> pts;
    for (const auto& p : e.at("points")) pts.push_back(V3(p));
    // The mode is looked at before the sensor flag, so an "ad" or "reset" block gets its own mover
    // even when the flag is set. Both are built from bare parts: a box sprite and a collider of
    // one cell on the wall layer.
    if (mode == "ad" || mode == "reset") {
      go = GameObject::Create(mode == "ad" ? "WaypointBlockAd" : "WaypointBlockLoop", parent);
      go->setLayer(PlayLayers::WallObject);
      ObjectLooks::AddSprite(go, Shape::Box, {0.55f, 0.6f, 0.8f, 1}, kCell);
      go->AddComponent<BoxCollider2D>()->setSize(kCell);
      if (mode == "ad") {
        auto* m = go->AddComponent<MoveByActionAd>();
        m->points = pts;
        m->moveSpeed = e.at("speed").get<float>();
        for (const auto& w : e.at("waits")) m->delayBetweenPoints.push_back(w.get<float>());
        if (m->delayBetweenPoints.size() == 1) m->delayBetweenPoints.assign(pts.size(), m->delayBetweenPoints[0]);
        m->waitingBeforRun = e.at("delay").get<float>();
        m->loopType = static_cast<MoveLoopType>(e.at("loopmode").get<int>());
      } else {
        auto* m = go->AddComponent<MoveByResetAction>();
        m->points = pts;
        m->moveSpeed = e.at("speed").get<float>();
        m->delayBetweenPoints = e.at("wait").get<float>();
        m->waitingBeforRun = e.at("delay").get<float>();
      }
    } else if (!sensor) {
      // The plain block comes from a template that is expected to bring its own MoveByAction;
      // without one, the block is placed but gets no points.
      go = Templates::Instantiate("LevelObjects/WaypointBlock", parent);
      if (go)
        if (auto* m = go->GetComponent<MoveByAction>()) {
          m->points = pts;
          m->moveSpeed = e.at("speed").get<float>();
          m->delayBetweenPoints = e.at("wait").get<float>();
          m->waitingBeforRun = e.at("delay").get<float>();
          m->loopType = static_cast<MoveLoopType>(e.at("loopmode").get<int>());
        }
    } else {
      go = GameObject::Create("SensorBlock", parent);
      go->setLayer(PlayLayers::WallObject);
      ObjectLooks::AddSprite(go, Shape::Box, {0.55f, 0.6f, 0.8f, 1}, kCell);
      go->AddComponent<BoxCollider2D>()->setSize(kCell);
      // The mover is handed the SensorObject on the same block, which ties the block's movement to
      // its own sensor part.
      auto* so = go->AddComponent<SensorObject>();
      auto* m = go->AddComponent<SensorMoveByAction>();
      m->points = pts;
      m->moveSpeed = {e.at("speed").get<float>()};
      m->delayBetweenPoints = e.at("wait").get<float>();
      m->waitingBeforRun = e.at("delay").get<float>();
      m->loopType = static_cast<MoveLoopType>(e.at("loopmode").get<int>());
      m->sensor = so;
    }
    // This comes after the block has its collider, because MakeDeadly converts the ones it finds.
    // The red tint is applied only when the sprite sits on the block itself.
    if (go && e.at("deadly").get<bool>()) {
      if (auto* s = go->GetComponent<SpriteRenderer>()) s->setColor({1, 0.3f, 0.35f, 1});
      MakeDeadly(go);
    }
  } else if (kind == "group") {
    // The blades are children at offsets from the group's centre, so the one GroupRotateAction on
    // the parent serves them all. The parent has no collider, which is why each blade is made
    // deadly by itself. Their boxes are 0.55 of a cell, well inside the star's full cell, so
    // brushing the tips does not kill.
    go = GameObject::Create("BladeGroup", parent);
    for (const auto& b : e.at("blades")) {
      GameObject* blade = GameObject::Create("Blade", go->transform());
      blade->transform()->setLocalPosition(V3(b));
      ObjectLooks::AddSprite(blade, Shape::Star, {1, 0.25f, 0.3f, 1}, kCell);
      blade->AddComponent<BoxCollider2D>()->setSize(kCell * 0.55f);
      MakeDeadly(blade);
    }
    go->AddComponent<GroupRotateAction>()->rotateSpeed = e.at("speed").get<float>();
  } else if (kind == "pulse") {
    go = GameObject::Create("PulseBlock", parent);
    ObjectLooks::AddSprite(go, Shape::Disc, {1, 0.3f, 0.45f, 1}, kCell * 0.8f);
    // The deadly circle is 0.7 of a cell across inside a disc of 0.8, so the edge of the picture
    // is harmless. Sprite and collider sit on the same object, whose scale the pulse changes.
    go->AddComponent<CircleCollider2D>()->setRadius(kCellSize * 0.35f);
    MakeDeadly(go);
    // ScalePulse looks this action up in its Start, so it has to be on the object too.
    go->AddComponent<ScaleAction>();
    auto* pulse = go->AddComponent<ScalePulse>();
    pulse->size = e.at("size").get<float>();
    pulse->time = e.at("time").get<float>();
  } else if (kind == "spinner") {
    go = Templates::Instantiate("LevelObjects/Spinner", parent);
    if (go) {
      if (auto* r = go->GetComponent<RotateAction>()) r->rotateSpeed = e.at("speed").get<float>();
      MakeDeadly(go);
    }
  } else if (kind == "orbiter") {
    go = Templates::Instantiate("LevelObjects/Orbiter", parent);
    // The first child is the part that circles. It starts at the given radius along the local x
    // axis and is the only deadly part; the centre object just takes the position, rotation and
    // scale.
    if (go && go->transform()->childCount() > 0) {
      GameObject* orb = go->transform()->GetChild(0)->gameObject();
      orb->transform()->setLocalPosition({e.at("radius").get<float>(), 0, 0});
      if (auto* c = orb->GetComponent<CircularPathAction>()) c->degreesPerSecond = e.at("speed").get<float>();
      MakeDeadly(orb);
    }
  } else if (kind == "breakable") {
    // Breakables and exploders take nothing from the JSON beyond the position, rotation and scale
    // that all extras share.
    go = Templates::Instantiate("LevelObjects/Breakable", parent);
  } else if (kind == "exploder") {
    go = Templates::Instantiate("LevelObjects/ExplodingEnemy", parent);
  }
  // An unknown kind and a template that is not registered both end here. The level goes on without
  // the extra, and the placeholder keeps the later indices right.
  if (!go) {
    Debug::Log("Built-in level: no template for the extra \"" + kind + "\"");
    made.push_back(nullptr);
    return;
  }
  // The position is used as given, without the conversion from cells that map objects get.
  go->transform()->setPosition(pos);
  // A rotation of 0 leaves the one the template came with, whereas the scale below is always
  // overwritten.
  if (rot != 0) go->transform()->setLocalEulerAngles({0, 0, rot});
  Vec3 sc = V3(e.at("scale"));
  go->transform()->setLocalScale({sc.x, sc.y, 1});
  made.push_back(go);
}

}  // namespace

const char* CompiledLevelJson(int number) {
  for (const auto& l : CompiledLevels())
    if (l.number == number) return l.json;
  return nullptr;
}

namespace {
// Declared ahead so that BuildCompiledLevel can wrap it. `root` is a reference and not just the
// return value, because after an exception the caller still needs the object that had been created
// by then.
GameObject* BuildCompiledLevelChecked(OrderedJson& level, Transform* parent, GameObject*& root);
}  // namespace

GameObject* BuildCompiledLevel(const std::string& json, Transform* parent) {
  // With exceptions switched off, a syntax error gives a discarded value, which the next line
  // tests together with the two parts the build can't do without.
  OrderedJson level = OrderedJson::parse(json, nullptr, false);
  if (level.is_discarded() || !level.is_object() || !level.contains("map") || !level.contains("setting")) {
    Debug::Log("Built-in level: the compiled text is damaged");
    return nullptr;
  }
  GameObject* root = nullptr;
  try {
    return BuildCompiledLevelChecked(level, parent, root);
  } catch (const nlohmann::json::exception& e) {
    // A field missing or of the wrong type: no half-built level stays behind.
    Debug::Log(std::string("Built-in level: the compiled text is damaged: ") + e.what());
    // The exception has already left the checked build, so its World::BuildScope has ended when
    // the root is destroyed. A root that is still null means the fault showed up before anything
    // was created.
    if (root) Destroy(root);
    return nullptr;
  }
}

namespace {
// Does the build itself. The order matters: everything read up to the BuildScope can fail without
// leaving an object behind, and each later step uses objects made by the one before.
GameObject* BuildCompiledLevelChecked(OrderedJson& level, Transform* parent, GameObject*& root) {
  MapDocument doc;
  std::string error;
  if (!ReadMapDocument(level["map"], LevelLimits{}, doc, &error)) {
    Debug::Log("Built-in level: damaged map object: " + error);
    return nullptr;
  }

  // Read the setting first: a damaged one fails before anything is built.
  const OrderedJson& s = level.at("setting");
  const float camera = s.at("camera").get<float>(), smooth = s.at("smooth").get<float>();
  const Vec3 offset = V3(s.at("offset"));
  const float gravity = s.at("gravity").get<float>();
  const OrderedJson& kill = s.at("kill");
  // The order is left, right, top, bottom, and the assignments to the setting at the end rely on
  // it.
  const bool kills[4] = {kill.at(0).get<bool>(), kill.at(1).get<bool>(), kill.at(2).get<bool>(), kill.at(3).get<bool>()};
  const bool culling = s.at("culling").get<bool>();
  // Counts of cells, read as floats because they only serve the arithmetic of the bounds.
  const float cols = level.at("size").at(0).get<float>(), rows = level.at("size").at(1).get<float>();
  const int number = level.at("number").get<int>();
  const OrderedJson& extrasJson = level.at("extras");

  World::BuildScope scope;
  root = Templates::Instantiate("Levels/World1/EditLevel", parent);
  if (!root) return nullptr;
  auto* loader = root->GetComponent<MapDataLoader>();
  if (!loader) return nullptr;
  root->setName("Level" + std::to_string(number));
  if (auto* walls = root->GetComponentInChildren<ColliderCreator>(true)) walls->gameObject()->setLayer(PlayLayers::Wall);
  loader->SetBuilder(std::make_shared<PlayObjectBuilder>());
  // The loader builds walls, background, decorations and light; the items are placed below with their
  // play behaviour, because the built-in level also links them itself.
  OrderedJson walls = level["map"];
  // The loader gets a copy of the map with its object list emptied, otherwise it would place the
  // items a second time. The list itself was already read into `doc`.
  walls["objects"] = OrderedJson::array();
  if (!loader->LoadMapWithJson(walls, &error)) {
    Debug::Log("Built-in level: " + error);
    return nullptr;
  }

  // Items go under the loader's own object node where there is one, else directly under the root.
  Transform* objects = loader->_objectTransform ? loader->_objectTransform : root->transform();
  std::vector<GameObject*> keys, doors, teleports, placed;
  // `placed` has one entry for each map object, nulls included, because activators are indices
  // into the map's list. With a start, a kind without a template and a platform, index 2 still
  // means the platform.
  for (const auto& o : doc.objects) placed.push_back(PlaceObject(o, objects, keys, doors, teleports));
  for (const auto& a : level.value("activators", OrderedJson::array()))
    if (GameObject* go = placed.at(a.get<std::size_t>())) go->AddComponent<MoveObjectActivator>();
  // The first key opens the first door, the second key the second door, and so on. With three keys
  // and two doors the third key gets no door.
  for (std::size_t i = 0; i < keys.size() && i < doors.size(); ++i)
    if (auto* key = keys[i]->GetComponent<Key>()) key->LinkDoor(doors[i]);
  // Teleports pair up as 0 with 1, 2 with 3, each leading to the other. Of five, the last stays
  // without a destination. The positions are final here, since all items have been placed.
  for (std::size_t i = 0; i + 1 < teleports.size(); i += 2) {
    auto* a = teleports[i]->GetComponent<PortalController>();
    auto* b = teleports[i + 1]->GetComponent<PortalController>();
    if (a && b) {
      a->SetDestination(teleports[i + 1]->transform()->position());
      b->SetDestination(teleports[i]->transform()->position());
    }
  }

  std::vector<GameObject*> extras;
  // All extras are built before any sensor is linked, so a sensor may arm an extra that stands
  // later in the list.
  for (const auto& e : extrasJson) PlaceExtra(e, objects, extras);
  std::size_t i = 0;
  for (const auto& e : extrasJson) {
    // The counter has to move on before the `continue` below, or `extras` would fall out of step
    // with the JSON list. The arms are indices into the extras alone, not into the map's objects,
    // and an extra that could not be built is passed over.
    GameObject* go = extras[i++];
    if (!go || e.at("kind") != "sensor") continue;
    if (auto* s = go->GetComponent<Sensor>())
      for (const auto& idx : e.at("arms"))
        if (GameObject* armed = extras.at(idx.get<std::size_t>())) s->objectArray.push_back(armed->transform());
  }

  // The pan is optional. Its points become children named p0, p1 and so on in travelling order,
  // and they exist before the component that uses them is added.
  if (level.contains("pan")) {
    const OrderedJson& pan = level.at("pan");
    GameObject* panObj = GameObject::Create("CameraMoveStart", root->transform());
    int n = 0;
    for (const auto& p : pan.at("points"))
      GameObject::Create("p" + std::to_string(n++), panObj->transform())->transform()->setPosition(V3(p));
    panObj->AddComponent<CameraMoveStart>()->moveSpeed = pan.at("speed").get<float>();
  }

  auto* setting = root->AddComponent<LevelSetting>();
  setting->cameraSize = camera;
  setting->cameraSmoothTime = smooth;
  setting->cameraOffset = offset;
  // One number carries two things: above 0 it switches the gravity changer on and is its time; at
  // 0 or below the changer is off and the time falls back to 2.
  setting->gravityChanger = gravity > 0;
  setting->gravityChangeTime = setting->gravityChanger ? gravity : 2.0f;
  setting->killOnOutOfLeft = kills[0];
  setting->killOnOutOfRight = kills[1];
  setting->killOnOutOfTop = kills[2];
  setting->killOnOutOfBottom = kills[3];
  // The sense is turned round here: the level text says whether culling is on, the setting whether
  // it is off.
  setting->disableCulling = !culling;
  // Same margins as a document level's limits: two cells beside the grid, five above and below.
  float left = -2 * kCellSize, right = (cols + 2) * kCellSize, bottom = -5 * kCellSize, top = (rows + 5) * kCellSize;
  // The box is given as centre and half extents. In cells, a grid of 20 by 10 spans x from -2 to
  // 22 and y from -5 to 15, so the centre is (10, 5) and the half extents are 12 and 10.
  setting->levelBounds = BoundsBox{{(left + right) / 2, (bottom + top) / 2, 0}, {(right - left) / 2, (top - bottom) / 2, 0}};
  return root;
}
}  // namespace

void RegisterBuiltInLevels() {
  for (const auto& l : CompiledLevels()) {
    // An entry without text registers nothing, and its path stays unknown.
    if (!l.json) continue;
    char path[64];
    std::snprintf(path, sizeof path, "Levels/World1/Level%03d", l.number);
    std::string json = l.json;
    // The closure keeps its own copy of the text and parses it on each instantiation, so every
    // play gets a fresh level. Damaged text therefore shows up when the level is opened, not at
    // registration.
    Templates::Register(path, [json](Transform* parent) { return BuildCompiledLevel(json, parent); });
  }
}

}  // namespace umb
