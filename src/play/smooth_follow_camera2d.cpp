/*
 * Moves the camera toward the followed object in each fixed step, with the goal clamped so that
 * the view stays inside the level, then checks whether the player has crossed a killing edge.
 * SetPlayer must come first, since FixedUpdate does nothing without it. SetLimitBound supplies
 * both the clamp range for the camera centre and the raw edges for the kill test; until then the
 * camera is practically unbounded and nobody is killed.
 */
#include "play/smooth_follow_camera2d.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "play/level_manager.h"
#include "play/player_controller.h"
#include "play/render_bridge.h"

namespace umb {

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  float omega = 2.0f / std::max(smoothTime, 0.0001f);
  float x = omega * dt;
  float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float c = current - target;
  float t = (velocity + omega * c) * dt;
  velocity = (velocity - omega * t) * e;
  float result = target + (c + t) * e;
  // True when the step went past the target from the side it began on: from 0 toward 1, a result
  // of 1.02 snaps to 1. Clearing the velocity stops it from carrying on beyond.
  if ((target - current > 0) == (result > target)) {
    result = target;
    velocity = 0;
  }
  return result;
}

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float dt) {
  float omega = 2.0f / std::max(smoothTime, 0.0001f);
  float x = omega * dt;
  float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  Vec3 c = current - target;
  Vec3 t = (velocity + c * omega) * dt;
  velocity = (velocity - t * omega) * e;
  Vec3 result = target + (c + t) * e;
  Vec3 toTarget = target - current, toResult = result - target;
  // Passed: the result lies beyond the target, seen from where we were.
  if (toTarget.x * toResult.x + toTarget.y * toResult.y + toTarget.z * toResult.z > 0) {
    result = target;
    velocity = {};
  }
  return result;
}

float SmoothFollowCamera2D::ViewSize() const { return RenderBridge::OrthographicSize(gameObject(), viewSize); }
float SmoothFollowCamera2D::ViewAspect() const { return viewAspect; }

void SmoothFollowCamera2D::SetPlayer(GameObject* player) {
  _player = player;
  if (player) {
    _havePlayer = true;
    _startZ = transform()->position().z;
    // Camera depth relative to the player: camera at -10 and player at 0 give -10, which
    // FixedUpdate adds back to the followed z.
    _offsetZ = _startZ - player->transform()->position().z;
    _playerController = player->GetComponent<PlayerController>();
  } else {
    _offsetZ = 0;
    _havePlayer = false;
  }
}

// Only the followed object changes. The depth offset and the player's controller stay, so gravity
// still decides the offset's sign while the kill test is skipped.
void SmoothFollowCamera2D::ForcusToDoor(GameObject* door) { _player = door; }

void SmoothFollowCamera2D::SetLimitBound(const BoundsBox& bounds) {
  Vec3 size = bounds.size();
  // Empty bounds leave the earlier limits and kill edges in force.
  if (size.x == 0 && size.y == 0) return;
  float h = 2.0f * ViewSize();
  float w = h * ViewAspect();
  Vec3 mn = bounds.min(), mx = bounds.max();
  // The limits are for the camera's centre, so half the view is taken off each side: a view 10
  // wide in a level from 0 to 30 may move from 5 to 25. They use the view size at this moment, so
  // a later zoom needs another call.
  _minX = mn.x + w / 2;
  _maxX = mx.x - w / 2;
  _minY = mn.y + h / 2;
  _maxY = mx.y - h / 2;
  // A level narrower than the view would give a minimum above the maximum; pinning both to the
  // centre avoids that.
  if (w >= size.x) _minX = _maxX = bounds.center.x;
  if (h >= size.y) _minY = _maxY = bounds.center.y;
  _boundMinX = mn.x;
  _boundMinY = mn.y;
  _boundMaxX = mx.x;
  _boundMaxY = mx.y;
  _hasBounds = true;
}

void SmoothFollowCamera2D::SetLevelBoundKill(bool killLeft, bool killRight, bool killTop, bool killBottom) {
  _killOnOutOfLeft = killLeft;
  _killOnOutOfRight = killRight;
  _killOnOutOfTop = killTop;
  _killOnOutOfBottom = killBottom;
}

void SmoothFollowCamera2D::FixedUpdate() {
  if (!_havePlayer || !IsAlive(_player)) return;
  PlayerController* pc = IsAlive(_playerController) ? _playerController : nullptr;
  Vec3 offset = cameraOffset;
  // Under reversed gravity the vertical offset is mirrored, keeping the same framing relative to
  // the player's up.
  if (pc && pc->getGravityScale() < 0) offset.y = -offset.y;
  Vec3 followed = _player->transform()->position();
  Vec3 goal = followed + _lookAheadPos + Vec3{0, 0, 1} * _offsetZ + _lookDirectionModifier + offset;
  goal.x = Clamp(goal.x, _minX, _maxX);
  goal.y = Clamp(goal.y, _minY, _maxY);
  Vec3 result = SmoothDamp(transform()->position(), goal, _velocity, smoothTime, Time::deltaTime());
  // The smoothed z is dropped, so the camera stays at its starting depth.
  transform()->setPosition({result.x, result.y, _startZ});
  _lastTargetPosition = followed;

  // Only the player leaves the level (a door in focus never does), and only while bounds are known.
  if (!_hasBounds || !pc || pc->gameObject() != _player) return;
  LevelManager* lm = NotDestroyed(LevelManager::instance) ? LevelManager::instance : nullptr;
  Transform* t = _player->transform();
  auto kill = [&](int cause, Vec3 corrected) {
    if (lm) lm->RespawnPlayer(cause);
    // Placing the player exactly on the edge, after the respawn request, makes the strict
    // comparisons false for that side.
    t->setPosition(corrected);
  };
  Vec3 p = t->position();
  if (_killOnOutOfLeft && p.x < _boundMinX) kill(kKillLeft, {_boundMinX, p.y, p.z});
  // Read again because a kill just above may have moved the player.
  p = t->position();
  if (_killOnOutOfRight && p.x > _boundMaxX) kill(kKillRight, {_boundMaxX, p.y, p.z});
  p = t->position();
  if (_killOnOutOfBottom && p.y < _boundMinY) kill(kKillBottom, {p.x, _boundMinY, p.z});
  p = t->position();
  if (_killOnOutOfTop && p.y > _boundMaxY) kill(kKillTop, {p.x, _boundMaxY, p.z});
}

}  // namespace umb
