/*
 * Scales the picture from its look's size and moves it to the camera's x and y on each fixed
 * update, keeping its own z. Following begins once Start has looked up the camera by tag.
 */
#include "level/static_background.h"

#include "level/level_item_look.h"
#include "platform/engine/game_object.h"

namespace umb {

void StaticBackground::SetBackground(const std::string& sprite) {
  if (auto* look = GetComponent<LevelItemLook>()) look->sprite = sprite;
  UpdateScale();
}

void StaticBackground::UpdateScale() {
  auto* look = GetComponent<LevelItemLook>();
  // Guards the divisions below; a 10 × 25 look gives a scale of 5 × 2 for the default size.
  if (!look || look->size.x <= 0 || look->size.y <= 0) return;
  transform()->setLocalScale({_backgroundSize.x / look->size.x, _backgroundSize.y / look->size.y, 1});
}

void StaticBackground::Start() {
  auto cams = GameObject::FindGameObjectsWithTag(cameraTag);
  _camera = cams.empty() ? nullptr : cams.front()->transform();
  _loaded = true;
  UpdateScale();
}

void StaticBackground::FixedUpdate() {
  if (!_loaded || !IsAlive(_camera)) return;
  Vec3 c = _camera->position();
  Vec3 p = transform()->position();
  transform()->setPosition({c.x, c.y, p.z});
}

}  // namespace umb
