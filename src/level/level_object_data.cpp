/*
 * Keeps one placed object's settings and carries them between its document entry and the scene.
 * Apply copies an entry into the record and ToEntry packs the record back. Apply reads
 * WorldPosition without setting it, so the position has to be in place first, and it leaves the
 * scene alone. UpdateSceneObject is the step that pushes the record to the transform, rotator,
 * mover and trigger object; SetObject and the motion setters end with it.
 */
#include "level/level_object_data.h"

#include <algorithm>
#include <cmath>

#include "level/object_type_table.h"

namespace umb {

ObjectEntry LevelObjectData::ToEntry() const {
  ObjectEntry e;
  e.type = static_cast<int>(Config.Type);
  e.index = Config.Index;
  e.scale = Scale;
  e.rot = Rotation;
  e.tile = Tile;
  e.tid = TileId;
  e.size = Size;
  e.autoRot = AutoRotation;
  e.canMove = CanMove;
  // Motion is written only while movement is on; settings of an object switched off stay in the
  // record but not in its entry.
  if (CanMove) {
    MoveEntry m;
    m.loop = static_cast<int>(Move.CycleOption);
    m.ease = Move.AccelerationType == MoveAcceleration::EaseOut;
    m.index = Move.StartIndex;
    m.delay = Move.startDelay;
    m.path = Move.PathElements;
    m.trigger = static_cast<int>(Move.moveTrigger);
    m.triggerInfo =
        std::array<float, 4>{Move.TriggerPosition.x, Move.TriggerPosition.y, Move.TriggerScale.x, Move.TriggerScale.y};
    e.move = std::move(m);
  }
  return e;
}

OrderedJson LevelObjectData::GetJson() const { return ObjectEntryToJson(ToEntry()); }

bool LevelObjectData::IsAlwaysMovable() const { return ObjectTypeTable::Get(Config.Type).alwaysMovable; }

void LevelObjectData::SetCanMove(bool canMove) {
  CanMove = canMove;
  // HasTriggerArea also marks that movement was on before, so switching off and on again keeps an
  // edited area and path.
  if (!canMove || Move.HasTriggerArea) return;
  Move.HasTriggerArea = true;
  Move.TriggerPosition = {WorldPosition.x - kCellSize, WorldPosition.y};
  if (Move.PathElements.empty()) {
    // The default path leads one cell toward the object's own underside, and a negative y scale
    // turns that round. Rotation 0 gives (0, -0.64), rotation 90 gives about (0.64, 0), and
    // rotation 0 with a flipped y gives about (0, 0.64).
    float deg = static_cast<float>(Rotation) + (Scale.y < 0 ? 180.0f : 0.0f);
    float r = deg * kDeg2Rad;
    Vec3 down{kCellSize * std::sin(r), -kCellSize * std::cos(r), 0};
    Move.PathElements = {MovePathEntry{{0, 0, 0}, 0, 0.64f}, MovePathEntry{down, 0, 0.64f}};
  }
}

BoundsBox LevelObjectData::DoParse(const OrderedJson& json, Vec3 objectPos) {
  ObjectEntry e;
  if (!ReadObjectEntry(json, LevelLimits{}, e)) return BoundsBox{objectPos, {0, 0, 0}};
  return Apply(e, objectPos);
}

BoundsBox LevelObjectData::Apply(const ObjectEntry& e, Vec3 objectPos) {
  Scale = e.scale;
  Rotation = e.rot;
  Size = e.size;
  if (Config.SelfRotation) AutoRotation = e.autoRot;
  // Spike traps pass even when their config is not movable. SetCanMove goes first so that its
  // default area and path exist before the entry's values replace them; an entry without a path
  // keeps the default one.
  if (Config.Movable || Config.Type == ObjectType::SpikeTrap) {
    SetCanMove(e.canMove);
    if (e.move) {
      const MoveEntry& m = *e.move;
      Move.CycleOption = static_cast<MoveCycleOption>(m.loop);
      if (m.ease) Move.AccelerationType = MoveAcceleration::EaseOut;
      if (m.index) Move.StartIndex = *m.index;
      // Unlike the index and the path, an absent delay goes back to 0 instead of keeping the old
      // value.
      Move.startDelay = 0;
      if (m.delay) Move.startDelay = *m.delay;
      if (m.path) Move.PathElements = *m.path;
      Move.moveTrigger = static_cast<MoveTrigger>(m.trigger);
      // For the other trigger kinds the stored area is ignored and the one already in the record
      // stays.
      if (Move.moveTrigger == MoveTrigger::Manual && m.triggerInfo) {
        const auto& t = *m.triggerInfo;
        Move.HasTriggerArea = true;
        Move.TriggerPosition = {t[0], t[1]};
        Move.TriggerScale = {t[2], t[3]};
        Move.TriggerActive = true;
      }
    }
  }

  // Starts as a point at the object and stretches over the path points, which are offsets from
  // WorldPosition, and the trigger position, which is absolute.
  Vec2 lo = objectPos.xy(), hi = objectPos.xy();
  auto include = [&](Vec2 p) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  };
  if (CanMove) {
    for (const auto& p : Move.PathElements) include(WorldPosition.xy() + p.Position.xy());
    if (Move.HasTriggerArea) include(Move.TriggerPosition);
  }
  // Mirrored objects have negative scale, hence fabs. With the default path and area at (0, 0),
  // scale 1, the points span -0.64 to 0 on both axes; padding by 0.32 gives centre (-0.32, -0.32)
  // and half size 0.64.
  float padX = std::fabs(Scale.x) * kCellSize / 2, padY = std::fabs(Scale.y) * kCellSize / 2;
  lo -= Vec2{padX, padY};
  hi += Vec2{padX, padY};
  return BoundsBox{{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, 0}, {(hi.x - lo.x) / 2, (hi.y - lo.y) / 2, 0}};
}

}  // namespace umb

// Scene side.

#include "level/level_item_look.h"
#include "level/level_object_links.h"
#include "level/object_builder.h"
#include "platform/engine/game_object.h"

namespace umb {

namespace {
// Finds the first live component that also implements T. T may be an interface unrelated to
// Component, which is why the cast is dynamic. `obj` must not be null; callers test it with
// IsAlive first.
template <typename T>
T* FindPart(const GameObject* obj) {
  for (const auto& c : obj->components())
    if (!c->isDestroyed())
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}
}  // namespace

void LevelObjectData::SetObject(GameObject* obj) {
  Object = obj;
  if (Builder) Builder->ProcessTouch(obj, this);
  UpdateSceneObject();
}

LevelMover* LevelObjectData::Mover() const { return IsAlive(Object) ? FindPart<LevelMover>(Object) : nullptr; }

void LevelObjectData::UpdateSceneObject() {
  if (!IsAlive(Object)) return;
  // This changes the record too, so a later ToEntry writes the object as movable.
  if (IsAlwaysMovable() && !CanMove) SetCanMove(true);
  Transform* t = Object->transform();
  t->setLocalScale({Scale.x, Scale.y, 1});
  Vec3 e = t->localEulerAngles();
  t->setLocalEulerAngles({e.x, e.y, static_cast<float>(Rotation)});

  LevelAutoRotator* rotator = FindPart<LevelAutoRotator>(Object);
  // A rotator is added only once spinning is wanted, but an existing one is also told when
  // spinning is off.
  bool spin = Config.SelfRotation && AutoRotation;
  if (!rotator && spin && LevelComponentFactories::AutoRotator())
    rotator = LevelComponentFactories::AutoRotator()(Object);
  if (rotator) rotator->SetAutoRotation(spin, Rotation);

  LevelMover* mover = Mover();
  // A mover is added on first need and later switched off, not removed.
  if (!mover && CanMove && Builder) mover = Builder->AddMoveActionComp(Object);
  if (mover) {
    mover->ApplyMoveData(Move);
    // In the editor the mover stays disabled, so objects hold still while being edited.
    mover->SetMoverEnabled(CanMove && !(Builder && Builder->IsEditor()));
  }
  // Created once for a movable object whatever its trigger kind; the last step shows it only for
  // Manual.
  if (CanMove && !MoveTriggerObject && Builder) {
    MoveTriggerObject = Builder->CreateMoveTrigger(t->parent());
    if (MoveTriggerObject) Builder->ProcessTouch(MoveTriggerObject);
  }
  if (IsAlive(MoveTriggerObject)) {
    MoveTriggerObject->transform()->setPosition({Move.TriggerPosition.x, Move.TriggerPosition.y, 0});
    if (auto* link = FindPart<LevelMoveTriggerLink>(MoveTriggerObject)) {
      // `mover` can be null here, when none was found or added.
      link->SetMover(mover);
      link->SetArea(Move.TriggerPosition, Move.TriggerScale);
    }
    MoveTriggerObject->SetActive(CanMove && Move.moveTrigger == MoveTrigger::Manual);
  }
}

void LevelObjectData::SetMovePath(std::vector<MovePathEntry> path) {
  Move.PathElements = std::move(path);
  UpdateSceneObject();
}

void LevelObjectData::SetMoveTriggerType(MoveTrigger trigger) {
  Move.moveTrigger = trigger;
  UpdateSceneObject();
}

void LevelObjectData::ResetData() {
  if (!CanMove) return;
  if (LevelMover* mover = Mover()) mover->ResetToStart();
}

void LevelObjectData::UpdateRendererOpacityByMoveIndex() {
  if (Config.Type != ObjectType::SpikeTrap || !IsAlive(Object) || !CanMove) return;
  // Start index 0 or below is drawn opaque, and 1 or above at about 0.39 alpha.
  if (auto* look = Object->GetComponentInChildren<LevelItemLook>(true))
    look->color.a = Move.StartIndex <= 0 ? 1.0f : 0.39215687f;
}

}  // namespace umb
