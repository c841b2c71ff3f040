/*
 * Replays a recorded path by looking up the pose of the recorder's current level frame on each
 * LateUpdate; it keeps no cursor of its own, so it follows that clock wherever it goes. Position
 * goes to the root object, angle and scale to the body, and visibility to the look between them.
 */
#include "play/ghost_runner.h"

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "play/level_view.h"
#include "play/run_recorder.h"

namespace umb {

GhostRunner* GhostRunner::Spawn(GhostPath path, const std::string& name) {
  if (path.empty()) return nullptr;
  GameObject* ghost = GameObject::Create("Ghost");
  auto* runner = ghost->AddComponent<GhostRunner>();
  runner->_path = std::move(path);
  runner->_look = GameObject::Create("Look", ghost->transform());
  runner->_body = LevelView::DressGhost(runner->_look, name);
  // Behind the player, and hidden until its first pose.
  ghost->transform()->setPosition({0, 0, 0.5f});
  runner->_look->SetActive(false);
  return runner;
}

void GhostRunner::LateUpdate() {
  RunRecorder* clock = RunRecorder::instance;
  if (!clock) return;
  std::int64_t frame = clock->LevelFrame();
  // Frames count from 1: with 300 poses, frame 300 still shows the last one and 301 hides the
  // ghost. Without this check At would repeat the last pose for good.
  if (frame > static_cast<std::int64_t>(_path.size())) {
    _look->SetActive(false);
    return;
  }
  auto pose = _path.At(frame);
  if (!pose) return;
  if (_look->activeSelf() != pose->visible) _look->SetActive(pose->visible);
  transform()->setPosition({pose->x, pose->y, 0.5f});
  if (_body) {
    _body->transform()->setLocalEulerAngles({0, 0, pose->angle});
    _body->transform()->setLocalScale({pose->scaleX, pose->scaleY, 1});
  }
}

}  // namespace umb
