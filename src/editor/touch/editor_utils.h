#pragma once
#include <string>

#include "platform/engine/math_types.h"

namespace umb {

class GameObject;
class RectTransform;

/// An axis-aligned world rectangle: lower-left corner and size.
struct EditorRect {
  float x = 0, y = 0, width = 0, height = 0;
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  bool operator==(const EditorRect&) const = default;
};

/// The editor's shared geometry and parsing.
class EditorUtils {
 public:
  /// Sprite bounds of the first drawn sprite of the object or its children (the cell size without one), or
  /// the object's own scale times a cell; (0, 0) without an object.
  static Vec2 GetObjectSize(const GameObject* obj, bool useSpriteSize);
  /// Centred on the object's world position.
  static EditorRect GetBoundingBox(const GameObject* obj, bool useSpriteSize);
  /// Edges included; false without an object.
  static bool IsPointInRect(const GameObject* obj, Vec3 worldPos, bool useSpriteSize);
  static bool IsRectContainPoint(const EditorRect& rect, Vec2 pos);
  /// Closed rectangles that share any point (touching edges count).
  static bool Overlaps(const EditorRect& a, const EditorRect& b);
  static bool CompareObjects(const GameObject* obj1, const GameObject* obj2);
  /// The whole text as a number, or the default when it does not parse.
  static int StringToInt(const std::string& value, int defaultValue);
  static float StringToFloat(const std::string& str, float defaultValue);
  /// General decimal form of a value as the panels show it ("1.28", "2", "-0.5").
  static std::string FloatToString(float value);
  /// Lays an active interface element out again, children first, after a panel changed size.
  static void RefreshContentFitter(RectTransform* rect);
};

}  // namespace umb
