#pragma once
#include <string>
#include <vector>

#include "platform/engine/math_types.h"

namespace umb {

class Button;
class Canvas;
class DropDown;
class GameObject;
class Image;
class ListView;
class PageView;
class RectTransform;
class ScrollRect;
class SegmentedControl;
class Switch;
class Text;
class TextField;
class Toggle;
class Transform;

/// Builders of widgets in the default look. Each makes a child of `parent` with a RectTransform (centre
/// anchored, the given size) and returns its main component; place it through its RectTransform.
class UiFactory {
 public:
  static Canvas* CreateCanvas(const std::string& name, int sortOrder = 0, Vec2 referenceResolution = {1280, 720});
  static RectTransform* CreateRect(Transform* parent, const std::string& name, Vec2 size);
  /// Dark translucent rounded panel with a thin light border.
  static Image* CreatePanel(Transform* parent, Vec2 size, const std::string& name = "Panel");
  static Image* CreateImage(Transform* parent, Vec2 size, Rgba color, const std::string& name = "Image");
  static Text* CreateText(Transform* parent, const std::string& text, float fontSize, Vec2 size,
                          const std::string& name = "Text");
  /// A rounded button in an accent colour with a dark bold label.
  static Button* CreateButton(Transform* parent, const std::string& label, Vec2 size, Rgba accent,
                              const std::string& name = "Button");
  static Toggle* CreateToggle(Transform* parent, const std::string& label, Vec2 size, const std::string& name = "Toggle");
  static Switch* CreateSwitch(Transform* parent, Vec2 size = {76, 40}, const std::string& name = "Switch");
  static TextField* CreateTextField(Transform* parent, const std::string& placeholder, Vec2 size,
                                    const std::string& name = "TextField");
  static SegmentedControl* CreateSegmentedControl(Transform* parent, const std::vector<std::string>& labels,
                                                  Vec2 size, const std::string& name = "Segmented");
  static DropDown* CreateDropDown(Transform* parent, const std::vector<std::string>& options, Vec2 size,
                                  const std::string& name = "DropDown");
  /// A masked vertical scroll view; its content (top anchored, stretched across) is scroll->content.
  static ScrollRect* CreateScrollView(Transform* parent, Vec2 size, const std::string& name = "ScrollView");
  /// A scroll view with a recycled list; set createItem / bindItem, then SetItemCount.
  static ListView* CreateListView(Transform* parent, Vec2 size, const std::string& name = "ListView");
  /// A masked horizontal pager with an empty content; AddPage fills it.
  static PageView* CreatePageView(Transform* parent, Vec2 size, const std::string& name = "PageView");
  /// A thin light border drawn over an element's edge.
  static Image* AddBorder(GameObject* target, Rgba color);
};

}  // namespace umb
