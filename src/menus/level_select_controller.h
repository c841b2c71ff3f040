#pragma once
#include <string>
#include <vector>

#include "core/area_config.h"
#include "platform/engine/component.h"
#include "platform/tween/tween.h"

namespace umb {

class GameObject;
class GlowField;
class LevelButtonGroup;
class PageToggle;
class PageView;
class Text;
class Transform;

/// The level select ("Level_zSelect"): one page per area in a snapping pager, page dots, the area's title,
/// the lock overlay over a closed area with its video unlock, and the level buttons that start a level.
class LevelSelectController : public Component {
 public:
  std::string pageTemplate = "Menus/AreaPage";
  std::string dotTemplate = "Menus/PageDot";
  PageView* _pageView = nullptr;
  Transform* _pageContent = nullptr;
  /// Carries the dots' toggle group.
  Transform* _pagination = nullptr;
  Text* _titleText = nullptr;
  GameObject* _lockContainer = nullptr;
  /// The overlay's line on how the area opens.
  Text* _lockHint = nullptr;
  /// The backdrop's motes take the colours of the area in view.
  GlowField* _backdrop = nullptr;
  std::vector<Ref<PageToggle>> _dotToggles;
  std::vector<Ref<LevelButtonGroup>> _pages;

  void InitPages();
  void InitPageDots();
  void OnStartChangePage(int index);
  void OnPageChanged(int index);
  void UpdateTitle(int index);
  void UpdateLockContainer(int area, bool animated);
  void OnLevelTouched(int level, bool isLocked);
  void OnButtonBackTouched();
  void DoUnlockArea();
  void OnConfirmDialogCallback(bool yes);
  void OnAdCallback(bool suc);
  void UpdateLevelStatus(int area);

  /// The page in view (the pager's target while it glides).
  int CurrentPage() const;
  /// How a closed area opens, for the overlay.
  static std::string LockHint(const AreaConfig& config);
  /// The overlay is meant to be seen (shown and not fading away).
  bool LockOverlayWanted() const { return _overlayWanted; }

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void TurnPage(int step);
  void FocusStartButton(int page);
  void SelectOnPage(int page, bool fromRight, float rowY);
  TweenPtr _fade;
  bool _overlayWanted = false;
  GameObject* _lastSelected = nullptr;
};

}  // namespace umb
