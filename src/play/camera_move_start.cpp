/*
 * Pans the camera along the child positions before play, then hands the level over to the player.
 * StartCameraMove turns the follow camera off, builds the path, hides the interface and starts a
 * tween. The tween's end, a tap seen by Update, or an empty path all lead to OnFinish. That method
 * switches following, player, gravity timer and interface on, announces cameraDone and destroys
 * this object, with _finished keeping it to a single run.
 */
#include "play/camera_move_start.h"

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/tween/tweens.h"
#include "play/background_move_controller.h"
#include "play/map_loader.h"
#include "play/level_view.h"
#include "play/play_events.h"
#include "play/play_interfaces.h"
#include "play/level_object_hooks.h"
#include "play/play_tuning.h"
#include "play/player_controller.h"
#include "play/render_bridge.h"
#include "play/smooth_follow_camera2d.h"
#include "play/touch_input.h"

namespace umb {

void CameraMoveStart::StartCameraMove(const BoundsBox& bounds) {
  isFinish = false;
  _started = true;
  _finished = false;
  GameObject* cam = RenderBridge::MainCamera();
  auto* follow = cam ? cam->GetComponent<SmoothFollowCamera2D>() : nullptr;
  if (follow) follow->setEnabled(false);
  // Every path point takes the camera's own z, so the pan stays in the camera's plane whatever
  // depth the children have.
  float depth = cam ? cam->transform()->position().z : -10.0f;
  std::vector<Vec3> points;
  for (Transform* child : transform()->children()) {
    Vec3 p = child->position();
    points.push_back({p.x, p.y, depth});
  }
  // With no children there is nothing to pan along; OnFinish still has to run, because the follow
  // camera is already disabled.
  if (points.empty()) return OnFinish();
  Vec3 size = bounds.size();
  if (cam && (size.x != 0 || size.y != 0)) {
    float h = 2.0f * (follow ? follow->ViewSize() : RenderBridge::OrthographicSize(cam, 2.5f));
    float w = h * (follow ? follow->ViewAspect() : PlayerTuning::ViewAspect);
    Vec3 mn = bounds.min(), mx = bounds.max();
    Vec3& last = points.back();
    // The last point is held where the view stays inside the bounds, or centred on an axis where
    // the view is at least as large. With w = 10 and x bounds 0 to 30, it is clamped to 5..25.
    last.x = w >= size.x ? bounds.center.x : Clamp(last.x, mn.x + w / 2, mx.x - w / 2);
    last.y = h >= size.y ? bounds.center.y : Clamp(last.y, mn.y + h / 2, mx.y - h / 2);
  }
  PlayEvents::cameraMoveStarted().Invoke();
  // Layers move by the camera's change since their stored position. Storing the first path point
  // before the camera jumps there keeps that jump from shifting them.
  for (BackgroundMoveController* bg : FindObjectsOfType<BackgroundMoveController>()) bg->SetLastCameraPosition(points.front());
  if (cam) cam->transform()->setPosition(points.front());
  float length = 0;
  for (std::size_t i = 1; i < points.size(); ++i) length += (points[i] - points[i - 1]).Length();
  // Constant speed over the whole path: 10 units at moveSpeed 2 take 5 seconds. A speed of zero or
  // less gives duration 0.
  float duration = moveSpeed > 0 ? length / moveSpeed : 0;
  Ref<Transform> camT = cam ? cam->transform() : nullptr;
  _movingTween = Tweens::Path(
      [camT](const Vec3& p) {
        if (Transform* t = camT.Get()) t->setPosition(p);
      },
      points, duration);
  _movingTween->SetDelay(delayToStart)->SetTarget(this)->OnComplete([this] { OnFinish(); });
  if (MapLoader* map = MapLoader::instance; NotDestroyed(map) && map->Interface()) {
    map->Interface()->SetVisible(false);
    map->Interface()->SetAlpha(0);
    map->Interface()->ShowSkipHint(true);
  }
  if (MapLoader* map = MapLoader::instance; NotDestroyed(map)) LevelView::SetTextAlpha(map->attemptText, 0);
}

void CameraMoveStart::Update() {
  if (!_started || _finished || isSkipping) return;
  TouchInput::State touch = TouchInput::Current();
  if (touch.count > 0 && touch.firstPhase == PlayTouchPhase::Began) DoSkip();
}

void CameraMoveStart::DoSkip() {
  if (_finished) return;
  if (_movingTween) _movingTween->Kill(false);
  moveSpeed *= 20;
  isSkipping = true;
  OnFinish();
}

void CameraMoveStart::OnFinish() {
  if (_finished) return;
  _finished = true;
  isFinish = true;
  GameObject* cam = RenderBridge::MainCamera();
  PlayerController* player = NotDestroyed(PlayerController::instance) ? PlayerController::instance : nullptr;
  if (auto* follow = cam ? cam->GetComponent<SmoothFollowCamera2D>() : nullptr) {
    follow->setEnabled(true);
    follow->SetPlayer(player ? player->gameObject() : nullptr);
  }
  if (player) player->PlayerEnable();
  MapLoader* map = NotDestroyed(MapLoader::instance) ? MapLoader::instance : nullptr;
  if (map && map->GravityTimer()) map->GravityTimer()->SetTimerEnabled(true);
  if (map && map->Interface()) {
    map->Interface()->ShowSkipHint(false);
    map->Interface()->SetVisible(true);
    map->Interface()->DoAnimFadeIn();
  }
  if (map && map->attemptText) {
    // The fade outlives this component, which is destroyed below, so the callback captures its own
    // reference to the text and checks it on each step.
    Ref<GameObject> text = map->attemptText;
    Tweens::FromTo<float>([text](const float& a) { if (IsAlive(text)) LevelView::SetTextAlpha(text, a); }, 0.0f, 1.0f,
                          1.0f);
  }
  // Action disablers, culling and the movers waiting for the pan listen to this.
  PlayEvents::cameraDone().Invoke();
  setEnabled(false);
  Destroy(gameObject());
}

}  // namespace umb
