/*
 * Measures objects as axis-aligned rectangles, tests those rectangles against points and each
 * other, and converts numbers to and from panel text. GetObjectSize feeds GetBoundingBox, which
 * feeds IsPointInRect, so the choice between sprite size and scale passes through all three. The
 * parsers return the caller's default on bad text rather than reporting an error.
 */
#include "editor/touch/editor_utils.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "editor/touch/level_editor_config.h"
#include "platform/engine/game_object.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"

namespace umb {

Vec2 EditorUtils::GetObjectSize(const GameObject* obj, bool useSpriteSize) {
  if (!NotDestroyed(obj)) return {0, 0};
  if (useSpriteSize) {
    if (auto* sprite = obj->GetComponentInChildren<SpriteRenderer>()) {
      BoundsBox b = sprite->bounds();
      return {b.extents.x * 2, b.extents.y * 2};
    }
    return LevelEditorConfig::CellSize;
  }
  Vec3 s = obj->transform()->localScale();
  // The absolute value keeps the size positive for an object mirrored by a negative scale.
  return {std::fabs(s.x * LevelEditorConfig::CellSize.x), std::fabs(s.y * LevelEditorConfig::CellSize.y)};
}

EditorRect EditorUtils::GetBoundingBox(const GameObject* obj, bool useSpriteSize) {
  Vec2 size = GetObjectSize(obj, useSpriteSize);
  Vec3 p = NotDestroyed(obj) ? obj->transform()->position() : Vec3{};
  // The position is the centre, so an object at (3,2) sized 2 by 1 gets its lower-left corner at
  // (2,1.5).
  return {p.x - size.x / 2, p.y - size.y / 2, size.x, size.y};
}

bool EditorUtils::IsPointInRect(const GameObject* obj, Vec3 worldPos, bool useSpriteSize) {
  // Without this check a missing object would give an empty rectangle at the origin, and closed
  // edges would make it contain (0,0).
  if (!NotDestroyed(obj)) return false;
  return IsRectContainPoint(GetBoundingBox(obj, useSpriteSize), worldPos.xy());
}

bool EditorUtils::IsRectContainPoint(const EditorRect& r, Vec2 p) {
  return p.x >= r.x && p.x <= r.xMax() && p.y >= r.y && p.y <= r.yMax();
}

bool EditorUtils::Overlaps(const EditorRect& a, const EditorRect& b) {
  return a.x <= b.xMax() && b.x <= a.xMax() && a.y <= b.yMax() && b.y <= a.yMax();
}

bool EditorUtils::CompareObjects(const GameObject* obj1, const GameObject* obj2) {
  return NotDestroyed(obj1) && NotDestroyed(obj2) && obj1 == obj2;
}

int EditorUtils::StringToInt(const std::string& value, int defaultValue) {
  if (value.empty()) return defaultValue;
  char* end = nullptr;
  long v = std::strtol(value.c_str(), &end, 10);
  // Parsing must reach the terminator, so "12a" yields the default, as does a value that does not
  // fit in an int.
  if (*end != '\0' || v < INT32_MIN || v > INT32_MAX) return defaultValue;
  return static_cast<int>(v);
}

float EditorUtils::StringToFloat(const std::string& str, float defaultValue) {
  if (str.empty()) return defaultValue;
  char* end = nullptr;
  float v = std::strtof(str.c_str(), &end);
  // Leading or trailing blanks count as text; "nan" and "inf" are not numbers a player types.
  if (*end != '\0' || std::isspace(static_cast<unsigned char>(str[0])) || !std::isfinite(v)) return defaultValue;
  return v;
}

std::string EditorUtils::FloatToString(float value) {
  if (value == 0) return "0";  // also -0
  char buf[32];
  // Six significant digits hide float noise: 0.1f widens to about 0.100000001 and prints as "0.1".
  // From 1000000 up the result has an exponent, as in "1e+06".
  std::snprintf(buf, sizeof buf, "%.6g", static_cast<double>(value));
  return buf;
}

void EditorUtils::RefreshContentFitter(RectTransform* rect) {
  // The toolkit lays every canvas out as a whole (children before parents), so one pass covers the subtree.
  if (rect && rect->gameObject()->activeInHierarchy()) EventSystem::LayoutAll();
}

}  // namespace umb
