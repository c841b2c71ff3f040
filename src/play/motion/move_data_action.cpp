/*
 * Keeps an edited object's mover, trigger zone and path line in step with each other. InnerUpdate
 * is the centre: it finds or creates the mover, then lets ShowTrigger and UpdateMoveLine bring the
 * zone and the line up to date. The path is stored in the mover as offsets, and its turn is
 * tracked here by comparing the object's present turn with the last one applied.
 */
#include "play/motion/move_data_action.h"

#include <cmath>

#include "level/level_document.h"
#include "level/object_builder.h"
#include "platform/engine/game_object.h"
#include "play/motion/move_object_action.h"
#include "play/motion/move_object_trigger.h"

namespace umb {

namespace {
// Turns counter-clockwise about the z axis and keeps z. For example, (0, -1) turned by 90 degrees
// becomes (1, 0).
Vec3 Turn(Vec3 p, float degrees) {
  float r = degrees * kDeg2Rad, c = std::cos(r), s = std::sin(r);
  return {p.x * c - p.y * s, p.x * s + p.y * c, p.z};
}
}  // namespace

bool MoveDataAction::HaveMover() const { return IsAlive(_moveData); }

// A stored turn of 90 on an upside-down object gives 270.
int MoveDataAction::PathRotation() const {
  bool flipped = IsAlive(_object) && _object->transform()->localScale().y < 0;
  return _rotation + (flipped ? 180 : 0);
}

void MoveDataAction::SetMoveData(MoveObjectAction* mover) {
  _moveData = mover;
  InnerUpdate();
}

void MoveDataAction::SetMoveTrigger(MoveObjectTrigger* trigger) {
  _moveTrigger = trigger;
  InnerUpdate();
}

void MoveDataAction::SetRotation(int degrees) {
  _rotation = degrees;
  UpdateMoveLine();
}

void MoveDataAction::InnerUpdate() {
  // The setters can call this before initialization is done or after the object is gone; nothing
  // is touched then.
  if (!_initialized || !IsAlive(_object)) return;
  Transform* t = _object->transform();
  if (_enabled) {
    // A mover already on the object is adopted first, so a second one is not added.
    if (!HaveMover()) _moveData = _object->GetComponent<MoveObjectAction>();
    if (!HaveMover() && _builder) {
      _moveData = dynamic_cast<MoveObjectAction*>(_builder->AddMoveActionComp(_object));
      if (HaveMover()) {
        if (GameObject* zone = _builder->CreateMoveTrigger(t->parent())) {
          _moveTrigger = zone->GetComponent<MoveObjectTrigger>();
          if (_moveTrigger) _moveTrigger->SetMoveObject(_moveData);
          // The zone starts hidden; ShowTrigger at the end decides whether it is seen.
          zone->SetActive(false);
          Vec3 p = t->position();
          zone->transform()->setPosition({p.x - kCellSize, p.y, zone->transform()->position().z});
          _builder->ProcessTouch(zone);
        }
        // The path has to exist before Initialization, which returns early on an empty one without
        // placing the object.
        CreateMoveElements();
        _moveData->Initialization();
        // Initialization lets the mover go whatever its trigger, so the hold is set again after
        // it.
        _moveData->SetCanMove(_moveData->moveTrigger == umb::MoveTrigger::Auto);
        _moveLine = _builder->CreateMoveLine(t);
      }
    }
    if (IsAlive(_moveLine)) {
      Vec3 s = t->localScale();
      // Cancels the object's scale so the line keeps its own size: a scale of 2 or -2 gives 0.5,
      // and one near zero gives 1 instead of a division by zero.
      auto inv = [](float v) { return std::fabs(v) > 1e-6f ? std::fabs(1 / v) : 1.0f; };
      _moveLine->transform()->setLocalScale({inv(s.x), inv(s.y), inv(s.z)});
    }
  } else if (HaveMover()) {
    _moveData->setEnabled(false);
  }
  ShowTrigger();
  UpdateMoveLine();
}

void MoveDataAction::ShowTrigger() {
  if (!IsAlive(_moveTrigger)) return;
  // The zone matters only to a Manual mover, so it is hidden for the other trigger types and while
  // motion is disabled.
  bool manual = _enabled && HaveMover() && _moveData->moveTrigger == umb::MoveTrigger::Manual;
  _moveTrigger->gameObject()->SetActive(manual);
}

void MoveDataAction::CreateMoveElements() {
  if (!HaveMover() || !_moveData->PathElements.empty()) return;
  int angle = PathRotation();
  // The default path is built already turned by this angle. Without recording it, UpdateMoveLine
  // would turn the path a second time.
  _lastRotation = angle;
  Vec3 down = Turn({0, -kCellSize, 0}, static_cast<float>(angle));
  SetMovePath({MoveElement({0, 0, 0}, 0, 0.64f), MoveElement(down, 0, 0.64f)});
}

void MoveDataAction::SetMovePath(std::vector<MoveElement> path) {
  if (_enabled && HaveMover()) {
    _moveData->PathElements = std::move(path);
    UpdateMoveLine();
  } else if (IsAlive(_moveLine)) {
    _moveLine->SetActive(false);
  }
}

// Also the place where the path follows the object's turn. While the line is missing or motion is
// disabled, _lastRotation stays as it was, so the whole missed turn is applied on the next full
// update.
void MoveDataAction::UpdateMoveLine() {
  if (!_enabled || !HaveMover() || !IsAlive(_moveLine)) {
    if (IsAlive(_moveLine)) _moveLine->SetActive(false);
    return;
  }
  int r = PathRotation();
  if (r != _lastRotation) {
    // Only the difference is applied: going from 90 to 180 turns each offset by 90.
    for (MoveElement& e : _moveData->PathElements) e.Position = Turn(e.Position, static_cast<float>(r - _lastRotation));
    _lastRotation = r;
  }
  _moveLine->SetActive(true);
  bool closed = _moveData->CycleOption == MoveObjectAction::CycleOptions::Loop;
  for (const auto& c : _moveLine->components())
    if (auto* line = dynamic_cast<IMovePathLine*>(c.get()); line && !c->isDestroyed())
      line->SetPath(_moveData->PathElements, _object->transform()->position(), closed);
}

void MoveDataAction::DestroyMoveLine() {
  if (IsAlive(_moveLine)) Destroy(_moveLine);
  _moveLine = nullptr;
}

void MoveDataAction::SetTriggerType(umb::MoveTrigger type) {
  if (!HaveMover()) return;
  _moveData->SetMoveTriggerType(type);
  ShowTrigger();
}

int MoveDataAction::GetTriggerType() const {
  return _enabled && HaveMover() ? static_cast<int>(_moveData->moveTrigger) : 0;
}

bool MoveDataAction::StartSimulation() {
  if (!HaveMover()) return false;
  _moveData->StartMoveSimulation();
  return true;
}

// The mover is put back at its path start and its component switched off.
bool MoveDataAction::StopSimulation() {
  if (!HaveMover()) return false;
  _moveData->StopMoveSimulation();
  return true;
}

// Has no effect on a mover whose resetWhenPlayerRespawn is off.
void MoveDataAction::ResetData() {
  if (HaveMover()) _moveData->DoReset();
}

}  // namespace umb
