/*
 * Runs the level select around the pager. Start builds a page and a dot per configured area, hooks
 * the pager's events and then sets the first page up by hand. A page turn reports twice: its start
 * changes the title, tint and lock overlay, its end syncs the dots and the focus. Touching an open
 * level stores it as current and loads it, while a closed area goes through confirm dialog,
 * rewarded ad and OnAdCallback before it is unlocked. The code uses the area index as the page
 * number, so AREA_LIST has to be ordered by Index from 0.
 */
#include "menus/level_select_controller.h"

#include <cmath>
#include <string>

#include "core/game_config.h"
#include "core/resources_utils.h"
#include "core/scene_manager.h"
#include "economy/ad_manager.h"
#include "persistence/user_default.h"
#include "platform/engine/game_object.h"
#include "platform/input/input.h"
#include "platform/tween/tweens.h"
#include "platform/ui/event_system.h"
#include "platform/ui/page_view.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/toggle_group.h"
#include "services/analytics/analytics_helper.h"
#include "ui/anim/ui_alpha.h"
#include "ui/audio/audio_manager.h"
#include "ui/dialogs/confirm_dialog.h"
#include "ui/dialogs/dialog_manager.h"
#include "menus/delayed_notice.h"
#include "menus/glow_field.h"
#include "menus/level_button.h"
#include "menus/level_button_group.h"
#include "menus/menu_back_key.h"
#include "menus/menu_look.h"
#include "menus/page_toggle.h"

namespace umb {

namespace {
using AH = AnalyticsHelper;
constexpr const char* kAdNotReady = "Ad is not ready now.\nPlease try again later";
constexpr float kNoticeDelay = 0.1f;
constexpr float kOverlayFade = 0.25f;

// No match gives null, which the callers take as a page without an area and skip.
const AreaConfig* AreaByIndex(int index) {
  for (const auto& area : GameConfig::AREA_LIST)
    if (area.Index == index) return &area;
  return nullptr;
}

bool DialogsOpen() {
  DialogManager* m = DialogManager::Instance();
  return m && m->DialogCount() > 0;
}
}  // namespace

void LevelSelectController::Start() {
  InitPages();
  InitPageDots();
  int start = SceneManager::GetAreaIndexByLevel(UserDefault::getCurrentLevel());
  if (_pageView) {
    _pageView->onStartChangePage.AddListener([this](int page) { OnStartChangePage(page); });
    _pageView->onPageChanged.AddListener([this](int page) { OnPageChanged(page); });
    _pageView->SetStartingPage(start);
  }
  // The first page is in view without a change: its title, dot and overlay are set here.
  OnPageChanged(start);
  UpdateLockContainer(start, false);
  FocusStartButton(start);
  AH::Instance().SetScene(AH::Scene::LevelSelect);
}

void LevelSelectController::FocusStartButton(int page) {
  EventSystem* es = EventSystem::current();
  if (!es || page < 0 || page >= static_cast<int>(_pages.size())) return;
  // The current level when it is on this page and open, else the page's first open level.
  int current = UserDefault::getCurrentLevel();
  LevelButton* pick = nullptr;
  for (LevelButton* b : _pages[static_cast<std::size_t>(page)]->buttons()) {
    // Levels past the limit have switched themselves off and are passed over along with locked
    // ones.
    if (!b || b->IsShownLocked() || !b->gameObject()->activeSelf()) continue;
    if (!pick || b->levelNumber == current) pick = b;
  }
  // With no open level on the page the selection is cleared, so no level from another page keeps
  // it.
  es->SetSelected(pick ? pick->gameObject() : nullptr, false);
}

void LevelSelectController::OnDestroy() {
  // The tween's setter works on the overlay's renderers, so it must not outlive this screen.
  if (_fade) _fade->Kill();
}

void LevelSelectController::InitPages() {
  if (!_pageContent) return;
  for (const auto& config : GameConfig::AREA_LIST) {
    auto* page = ResourcesUtils::Load<LevelButtonGroup>(pageTemplate, _pageContent);
    if (!page) return;
    page->UpdateUi(config);
    if (_pageView) _pageView->AddPage(page->gameObject());
    _pages.push_back(page);
  }
}

void LevelSelectController::InitPageDots() {
  if (!_pagination) return;
  ToggleGroup* group = _pagination->gameObject()->GetComponent<ToggleGroup>();
  for (const auto& config : GameConfig::AREA_LIST) {
    auto* dot = ResourcesUtils::Load<PageToggle>(dotTemplate, _pagination);
    if (!dot) break;
    dot->SetConfig(config);
    if (Toggle* t = dot->toggle()) {
      if (group) t->SetGroup(group);
      int area = config.Index;
      // A touch on a dot turns the pager to its page.
      t->onValueChanged.AddListener([this, area](bool on) {
        // Only the dot switched on acts, and not for the page already in view, so the old dot
        // going off in the group turns nothing.
        if (on && _pageView && CurrentPage() != area) _pageView->GoToPage(area);
      });
    }
  }
  // Collected from the hierarchy rather than in the loop, so dots already under the pagination
  // take part too.
  auto dots = _pagination->gameObject()->GetComponentsInChildren<PageToggle>(true);
  _dotToggles.assign(dots.begin(), dots.end());
}

int LevelSelectController::CurrentPage() const { return _pageView ? _pageView->currentPage() : 0; }

void LevelSelectController::OnStartChangePage(int index) {
  UpdateTitle(index);
  if (AreaByIndex(index)) UpdateLockContainer(index, true);
}

void LevelSelectController::OnPageChanged(int index) {
  for (PageToggle* dot : _dotToggles) {
    if (!dot) continue;
    dot->OnShowPage(index);
    // Without notifying, so that following the pager does not fire the dot listener, which exists
    // to turn it.
    if (Toggle* t = dot->toggle()) t->SetIsOnWithoutNotify(dot->GetAreaIndex() == index);
  }
  UpdateTitle(index);
  // A focused level of a page now out of view would still start on Enter: the focus comes along.
  if (EventSystem* es = EventSystem::current(); es && es->selected()) {
    LevelButton* b = es->selected()->GetComponent<LevelButton>();
    if (b && SceneManager::GetAreaIndexByLevel(b->levelNumber) != index) FocusStartButton(index);
  }
}

void LevelSelectController::UpdateTitle(int index) {
  const AreaConfig* area = AreaByIndex(index);
  if (!_titleText || !area) return;
  _titleText->text = std::string(area->Title);
  MenuLook::SyncGlow(_titleText);
  if (_backdrop) {
    Rgba a, b;
    MenuLook::AreaTint(index, a, b);
    _backdrop->SetTint(a, b);
  }
}

void LevelSelectController::UpdateLockContainer(int area, bool animated) {
  const AreaConfig* config = AreaByIndex(area);
  if (!_lockContainer || !config) return;
  // An area is closed only if its config locks it and the player has not unlocked it; either one
  // opens it.
  bool locked = !UserDefault::isAreaUnlocked(area) && config->Locked;
  GameObject* overlay = _lockContainer;
  if (locked && _lockHint) _lockHint->text = LockHint(*config);
  // The immediate path drops a running fade first, as its next step would overwrite the alpha set
  // here.
  if (!animated) {
    if (_fade) _fade->Kill();
    SetUiAlpha(overlay, locked ? 1.0f : 0.0f);
    overlay->SetActive(locked);
    _overlayWanted = locked;
    return;
  }
  auto renderers = CollectUiRenderers(overlay);
  auto setAlpha = [renderers](const float& a) { SetUiAlpha(renderers, a); };
  // _overlayWanted holds the state being faded towards, not what is visible now, so a repeated
  // request for the same state leaves the running fade alone.
  if (locked && !_overlayWanted) {
    if (_fade) _fade->Kill();
    overlay->SetActive(true);
    // Near zero before the first tween step, so the just activated overlay does not flash at its
    // old alpha.
    SetUiAlpha(renderers, 0.01f);
    _fade = Tweens::FromTo<float>(setAlpha, 0.0f, 1.0f, kOverlayFade)
                ->SetEase(Ease::Linear)
                ->SetUnscaled()
                ->SetTarget(static_cast<const Component*>(this));
    _overlayWanted = true;
  } else if (!locked && _overlayWanted) {
    if (_fade) _fade->Kill();
    _fade = Tweens::FromTo<float>(setAlpha, 1.0f, 0.0f, kOverlayFade)
                ->SetEase(Ease::Linear)
                ->SetUnscaled()
                ->SetTarget(static_cast<const Component*>(this))
                ->OnComplete([overlay = Ref<GameObject>(overlay)] {
                  if (IsAlive(overlay)) overlay->SetActive(false);
                });
    _overlayWanted = false;
  }
}

std::string LevelSelectController::LockHint(const AreaConfig& config) {
  // RequireLevel is 0-based and shown 1-based, so 9 reads as level 10; a negative value means no
  // level condition.
  if (config.RequireLevel >= 0)
    return "Reach level " + std::to_string(config.RequireLevel + 1) + ", or open it now.";
  return "Finish the area before it, or open it now.";
}

void LevelSelectController::OnLevelTouched(int level, bool isLocked) {
  AudioManager::playSound(SoundType::CLICK);
  if (isLocked) return;
  // loadCurrentLevel is given no level, so the choice has to be stored before that call.
  UserDefault::setCurrentLevel(level);
  UserDefault::Flush();
  SceneManager::Instance().loadCurrentLevel();
}

void LevelSelectController::OnButtonBackTouched() {
  AudioManager::playSound(SoundType::CLICK);
  SceneManager::Instance().loadMainMenu();
}

void LevelSelectController::DoUnlockArea() {
  AudioManager::playSound(SoundType::CLICK);
  if (AdManager::getInstance().getRemainTime() > 0) {
    ShowNoticeDelayed(this, kAdNotReady, kNoticeDelay);
    return;
  }
  if (ConfirmDialog* d = ConfirmDialog::ShowConfirm("Watch a video to unlock?"))
    d->SetResultCallback([self = Ref(this)](bool yes) {
      if (LevelSelectController* select = self.Get()) select->OnConfirmDialogCallback(yes);
    });
}

void LevelSelectController::OnConfirmDialogCallback(bool yes) {
  if (!yes) return;
  AH::Instance().TrackWatchAds(AH::Scene::LevelSelect, AH::ResultCommon::Start);
  AdManager& ads = AdManager::getInstance();
  if (ads.canShowRewardAds()) {
    // The callback is registered before the show call, so a result reported straight away is not
    // missed.
    ads.setRewardAdCallback([self = Ref(this)](bool suc) {
      // The video may end after the player has left the level select.
      if (LevelSelectController* select = self.Get()) select->OnAdCallback(suc);
      else AdManager::getInstance().setRewardAdCallback(nullptr);
    });
    ads.showRewardAds();
  } else {
    ShowNoticeDelayed(this, kAdNotReady, kNoticeDelay);
    AH::Instance().TrackWatchAds(AH::Scene::LevelSelect, AH::ResultCommon::No_Ads);
  }
}

void LevelSelectController::OnAdCallback(bool suc) {
  if (suc) {
    // The overlay's button sits over the page in view: that is the area the player asked to open.
    int area = CurrentPage();
    if (const AreaConfig* config = AreaByIndex(area)) {
      // The store is written first, because the overlay and the buttons below read it to find
      // their new state. The button refresh then also opens the area's first level.
      UserDefault::unlockArea(area);
      UserDefault::Flush();
      UpdateLockContainer(area, false);
      UpdateLevelStatus(area);
      for (PageToggle* dot : _dotToggles)
        if (dot && dot->GetAreaIndex() == area) dot->SetLocked(false);
      ShowNoticeDelayed(this, "Area " + std::string(config->Title) + " is unlocked", kNoticeDelay);
    }
  }
  AH::Instance().TrackWatchAds(AH::Scene::LevelSelect, suc ? AH::ResultCommon::Done : AH::ResultCommon::Error);
  // Cleared after either result, so a later ad from elsewhere does not reach this screen.
  AdManager::getInstance().setRewardAdCallback(nullptr);
}

void LevelSelectController::UpdateLevelStatus(int area) {
  if (area < 0 || area >= static_cast<int>(_pages.size())) return;
  _pages[static_cast<std::size_t>(area)]->UpdateLevelStatus();
}

void LevelSelectController::TurnPage(int step) {
  if (!_pageView) return;
  int target = CurrentPage() + step;
  if (target < 0 || target >= _pageView->pageCount()) return;
  _pageView->GoToPage(target);
}

void LevelSelectController::SelectOnPage(int page, bool fromRight, float rowY) {
  EventSystem* es = EventSystem::current();
  if (!es || page < 0 || page >= static_cast<int>(_pages.size())) return;
  // The button of the same row nearest the side the selection came from.
  LevelButton* best = nullptr;
  float bestScore = 0;
  for (LevelButton* b : _pages[static_cast<std::size_t>(page)]->buttons()) {
    if (!b || !b->gameObject()->activeInHierarchy()) continue;
    Vec2 p = b->GetComponent<RectTransform>()->anchoredPosition;
    // Lower is better. A row difference counts ten times, so rows 112 apart differ by 1120, more
    // than the 600 between the ends of a row of five 150 wide cells; coming from the right, the
    // larger x wins.
    float score = std::fabs(p.y - rowY) * 10 + (fromRight ? -p.x : p.x);
    if (!best || score < bestScore) best = b, bestScore = score;
  }
  if (best) es->SetSelected(best->gameObject(), true);
}

void LevelSelectController::Update() {
  if (DialogsOpen()) return;
  if (MenuBackKeyFree()) {
    OnButtonBackTouched();
    return;
  }
  // Arrows at the edge of a page's grid turn to the next area; the selection follows onto it.
  EventSystem* es = EventSystem::current();
  for (int dir : {-1, 1}) {
    if (!Input::GetKeyDown(dir < 0 ? KeyCode::LeftArrow : KeyCode::RightArrow)) continue;
    GameObject* selected = es ? es->selected() : nullptr;
    LevelButton* button = selected ? selected->GetComponent<LevelButton>() : nullptr;
    if (selected && selected != _lastSelected) continue;  // the arrow moved within the grid
    if (selected && !button) continue;                    // another control has the focus
    int from = CurrentPage();
    TurnPage(dir);
    // TurnPage does nothing at the ends, so the page is compared; CurrentPage already gives the
    // target while the pager glides.
    if (CurrentPage() != from) {
      // With nothing selected, 1e6 lies far above the grid, so the top row scores best.
      float rowY = button ? button->GetComponent<RectTransform>()->anchoredPosition.y : 1e6f;
      SelectOnPage(CurrentPage(), dir < 0, rowY);
    }
  }
}

// Noted after this frame's Update, so the next Update can tell an arrow that moved the selection
// from one that found the grid's edge.
void LevelSelectController::LateUpdate() {
  EventSystem* es = EventSystem::current();
  _lastSelected = es ? es->selected() : nullptr;
}

}  // namespace umb
