#pragma once
#include "core/area_config.h"
#include "platform/engine/component.h"

namespace umb {

class GameObject;
class Toggle;

/// One page dot of the level select: lit on the page in view, a lock while its area is closed, a "new"
/// spark on an opened area not played yet. The root of the "Menus/PageDot" template.
class PageToggle : public Component {
 public:
  static constexpr const char* kTemplatePath = "Menus/PageDot";

  GameObject* lockIcon = nullptr;
  GameObject* newIcon = nullptr;
  GameObject* dotImage = nullptr;
  bool lockable = false;
  int areaIndex = -1;

  void SetConfig(const AreaConfig& config);
  void SetIsNew(bool val);
  void SetLocked(bool val);
  bool IsLocked() const;
  /// The page `index` came into view: the area's "new" mark is seen.
  void OnShowPage(int index);
  int GetAreaIndex() const { return areaIndex; }
  Toggle* toggle() const;

  static GameObject* BuildTemplate(Transform* parent);
};

}  // namespace umb
