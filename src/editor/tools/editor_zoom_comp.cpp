/*
 * Changes the camera's orthographic size within limits and keeps x, y and zoom per level as an
 * array in one JSON table. Restore reads the entry at start, LateUpdate takes a snapshot of the
 * camera, and OnDisable writes it under the current level's id. The whole table is read and
 * rewritten, which keeps the entries of other levels.
 */
#include "editor/tools/editor_zoom_comp.h"

#include <nlohmann/json.hpp>

#include "persistence/user_default.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/render/camera.h"

namespace umb {

namespace {
// Parsing without exceptions yields a discarded value for bad text; that is not an object, so a
// broken store reads as an empty table.
nlohmann::json ReadTable() {
  std::string text = UserDefault::GetString(UserDefault::KEY_EDITOR_CAMERA, "{}", false);
  nlohmann::json table = nlohmann::json::parse(text, nullptr, false);
  return table.is_object() ? table : nlohmann::json::object();
}
}  // namespace

void EditorZoomComp::SetZoom(float zoom) {
  _currentZoomValue = Clamp(zoom, _minZoom, _maxZoom);
  if (_camera) _camera->orthographicSize = _currentZoomValue;
}

void EditorZoomComp::DoZoomIn() { SetZoom(_currentZoomValue - _zoomStep * Time::unscaledDeltaTime()); }
void EditorZoomComp::DoZoomOut() { SetZoom(_currentZoomValue + _zoomStep * Time::unscaledDeltaTime()); }

void EditorZoomComp::ZoomAbout(Vec2 screen, float factor) {
  if (!_camera) return;
  Vec3 before = _camera->ScreenToWorldPoint({screen.x, screen.y, 0});
  SetZoom(_currentZoomValue * factor);
  Vec3 after = _camera->ScreenToWorldPoint({screen.x, screen.y, 0});
  // Going from 4 to 2 halves distances from the centre: a point 2 units to the right would end up
  // 1 unit away, so the camera moves 1 to the right. If the zoom already sits at its limit, both
  // points agree and nothing shifts.
  _camera->transform()->Translate({before.x - after.x, before.y - after.y, 0});
}

void EditorZoomComp::Restore() {
  std::string id = UserDefault::GetCurrentEditLevelId();
  nlohmann::json table = ReadTable();
  if (!id.empty() && table.contains(id) && table[id].is_array()) {
    const auto& e = table[id];
    if (_camera) {
      Vec3 p = _camera->transform()->position();
      if (e.size() > 0 && e[0].is_number()) p.x = e[0].get<float>();
      if (e.size() > 1 && e[1].is_number()) p.y = e[1].get<float>();
      _camera->transform()->setPosition(p);
    }
    SetZoom(e.size() > 2 && e[2].is_number() ? e[2].get<float>() : _defaultZoom);
    return;
  }
  SetZoom(_defaultZoom);
}

void EditorZoomComp::LateUpdate() {
  if (!IsAlive(_camera)) return;
  Vec3 p = _camera->transform()->position();
  _lastCamera = {p.x, p.y, _camera->orthographicSize};
  _seen = true;
}

void EditorZoomComp::OnDisable() {
  std::string id = UserDefault::GetCurrentEditLevelId();
  // Refreshes the snapshot while the camera lives; otherwise the last one taken is stored.
  if (IsAlive(_camera)) LateUpdate();
  if (!_seen || id.empty()) return;
  nlohmann::json table = ReadTable();
  table[id] = {_lastCamera.x, _lastCamera.y, _lastCamera.z};
  UserDefault::SetString(UserDefault::KEY_EDITOR_CAMERA, table.dump(), false);
}

}  // namespace umb
