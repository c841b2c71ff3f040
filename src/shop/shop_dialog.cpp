/*
 * Runs the orb shop window, where watching a video earns orbs. It replaces the usual show and hide
 * with its own animation: Animate slides and fades the title and entries, then reports to the
 * callbacks and the manager when the time is up. A touch on the free card passes a callback to
 * AdManager, and the result either goes to the open dialog or, if that is gone, is settled by the
 * callback itself. The waiting flag and the hiding flag block the buttons, so a video and a close
 * cannot be started on top of each other.
 */
#include "shop/shop_dialog.h"

#include <algorithm>

#include "core/game_config.h"
#include "economy/ad_manager.h"
#include "economy/shop_manager.h"
#include "persistence/user_default.h"
#include "platform/ads/rewarded_video_network.h"
#include "platform/engine/game_object.h"
#include "platform/log/debug.h"
#include "platform/tween/tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_style.h"
#include "services/analytics/analytics_helper.h"
#include "ui/audio/audio_manager.h"
#include "ui/dialogs/confirm_dialog.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/dialogs/ui_builder.h"
#include "ui/dialogs/ui_icons.h"
#include "shop/free_orb_button.h"

namespace umb {

namespace {
using AH = AnalyticsHelper;
constexpr const char* kNotReady = "Ad is not ready now.\nPlease try again later";
constexpr float kNoticeDelay = 0.1f;
constexpr Rgba kWhite{1, 1, 1, 1};

std::string VideoItemId() { return std::string(GameConfig::kWatchAdsItem); }

/// The orbs of a watched video; granted even when the shop is gone by then, so a watched video is never lost.
void GrantVideoOrbs(const std::string& scene) {
  ShopManager& shop = ShopManager::getInstance();
  shop.onPurchaseDone(VideoItemId());
  const SkipItem* item = shop.getItem(VideoItemId());
  AH::Instance().TrackWatchAds(scene, AH::ResultCommon::Done);
  // The amount is looked up for the analytics record; if the item is not found, 0 is reported.
  AH::Instance().TrackSourceItem(scene, AH::Item::Orbs, AH::ResultCommon::Done, VideoItemId(), item ? item->amount : 0);
}

// A free video's reward is a gift, not a purchase: say what it brought.
std::string VideoRewardText() {
  const SkipItem* item = ShopManager::getInstance().getItem(VideoItemId());
  int n = item ? item->amount : 0;
  // With no known amount the message leaves the number out. Otherwise 1 gives "1 orb added." and 3
  // gives "3 orbs added."
  if (n <= 0) return "Thanks for watching!";
  return "Thanks for watching: " + std::to_string(n) + (n == 1 ? " orb" : " orbs") + " added.";
}

// Fading and touch blocking both need a CanvasGroup. The template does not add one to the card,
// the back button or the title, so it is created on first use and found again afterwards.
CanvasGroup* GroupOf(GameObject* object) {
  CanvasGroup* g = object->GetComponent<CanvasGroup>();
  return g ? g : object->AddComponent<CanvasGroup>();
}
}  // namespace

ShopDialog* ShopDialog::ShowDialog() {
  auto* d = DialogManager::GetOrCreate().CreateDialog<ShopDialog>(kTemplatePath);
  if (!d) return nullptr;
  d->Show();
  return d;
}

ShopDialog* ShopDialog::SetScene(const std::string& scene) {
  _sceneName = scene;
  return this;
}

void ShopDialog::Start() {
  // The card gets its item here rather than in BuildTemplate; until then its price reads "--".
  if (_buttonFree) _buttonFree->SetItem(ShopManager::getInstance().getItem(VideoItemId()));
  UpdateOrbCount();
  AH::Instance().TrackEvent("shop_show");
}

void ShopDialog::UpdateOrbCount() {
  if (_orbCountLabel) _orbCountLabel->SetText(std::to_string(UserDefault::getOrbCount()));
}

// The order matters: Animate staggers the entries from first to last when opening and in reverse
// when closing.
std::vector<GameObject*> ShopDialog::Entries() const {
  std::vector<GameObject*> out;
  if (_buttonFree) out.push_back(_buttonFree->gameObject());
  if (_backBtn) out.push_back(_backBtn->gameObject());
  return out;
}

// Remembers where an object rests the first time it is asked about. Later calls must not read the
// position again, because a slide may have moved the object and its current place would then be
// taken for home.
Vec2 ShopDialog::Home(GameObject* object) {
  for (const Slide& s : _homes)
    if (s.object == object) return s.home;
  RectTransform* rt = object->GetComponent<RectTransform>();
  Vec2 home = rt ? rt->anchoredPosition : Vec2{0, 0};
  _homes.push_back({object, home});
  return home;
}

// Animate calls this first, so tweens left from an earlier run do not compete for the same
// positions and alpha, and its delayed report does not fire during the new run.
void ShopDialog::KillAnimations() {
  for (auto& t : _tweens)
    if (t) t->Kill();
  _tweens.clear();
}

void ShopDialog::Show() {
  _hiding = false;
  // The root stays at full scale, since the movement comes from the separate parts and not from
  // the window as a whole.
  transform()->setLocalScale({1, 1, 1});
  Animate(true);
}

void ShopDialog::Hide() {
  if (_hiding) return;
  // Set before the event and the animation, so a Hide called from a begin-hide listener returns at
  // once.
  _hiding = true;
  if (IsAlive(Manager)) Manager->OnEventDialogBeginHide().Invoke();
  Animate(false);
}

void ShopDialog::Animate(bool showing) {
  KillAnimations();
  const Component* owner = this;
  Ease ease = showing ? Ease::OutBack : Ease::InBack;
  float from = showing ? 0.0f : 1.0f, to = showing ? 1.0f : 0.0f;

  // The tween lambdas copy the plain pointers they use, because they run long after this function
  // has returned. Unscaled time keeps the animation going while the game's time scale is 0.
  auto fade = [&](GameObject* object, float delay) {
    CanvasGroup* g = GroupOf(object);
    _tweens.push_back(Tweens::FromTo<float>([g](const float& a) { g->alpha = a; }, from, to, kSlideTime)
                          ->SetEase(Ease::Linear)
                          ->SetDelay(delay)
                          ->SetUnscaled()
                          ->SetTarget(owner));
  };
  // Moves an object between its home and a point `offset` units above it, or below it when
  // negative. Opening runs from away to home and closing from home to away, so the parts leave the
  // way they came.
  auto slide = [&](GameObject* object, float offset, float delay) {
    RectTransform* rt = object->GetComponent<RectTransform>();
    if (!rt) return;
    Vec2 home = Home(object);
    Vec2 away{home.x, home.y + offset};
    CanvasGroup* g = GroupOf(object);
    if (showing) {
      g->interactable = true;
      g->blocksRaycasts = false;  // untouchable while it moves
    } else {
      // Untouchable while leaving, without the grey disabled look.
      for (Selectable* s : object->GetComponentsInChildren<Selectable>(true)) {
        // The disabled colour becomes white before interactable is cleared, so the state applied
        // next does not tint the button.
        s->colors.pressed = kWhite;
        s->colors.disabled = kWhite;
        s->interactable = false;
        s->ApplyStateNow();
      }
      g->interactable = false;
    }
    auto tween = Tweens::FromTo<Vec2>([rt](const Vec2& p) { rt->anchoredPosition = p; }, showing ? away : home,
                                      showing ? home : away, kSlideTime)
                     ->SetEase(ease)
                     ->SetDelay(delay)
                     ->SetUnscaled()
                     ->SetTarget(owner);
    // Touches are let through again when the object arrives, so a button cannot be hit on its way
    // in.
    if (showing) tween->OnComplete([g] { g->blocksRaycasts = true; });
    _tweens.push_back(tween);
    fade(object, delay);
  };

  std::vector<GameObject*> entries = Entries();
  if (!showing) std::reverse(entries.begin(), entries.end());
  float lastDelay = 0;
  int step = 0;
  for (GameObject* e : entries) {
    if (!NotDestroyed(e) || !e->activeSelf()) continue;  // an inactive entry takes no delay step
    // The first active entry starts at 0 and the next at kStepDelay. The last value is kept to
    // time the opening report.
    lastDelay = step++ * kStepDelay;
    slide(e, -kSlideDistance, lastDelay);
  }
  // The title comes in from above while the entries rise from below. The panel behind them keeps
  // its place and just fades.
  if (IsAlive(_title)) slide(_title, kSlideDistance, 0);
  if (IsAlive(_panel)) fade(_panel, 0);

  if (showing) {
    // Reports the opening when the last entry has landed: with two active entries that is
    // kStepDelay + kSlideTime.
    _tweens.push_back(Tweens::DelayedCall(lastDelay + kSlideTime,
                                          [this] {
                                            if (_onShowCallback) _onShowCallback();
                                            if (IsAlive(Manager)) Manager->OnEventDialogShow().Invoke();
                                          },
                                          true)
                          ->SetTarget(owner));
  } else {
    // The close report waits for a constant and does not use lastDelay. When adding entries or
    // changing the step or slide times, check that kHideReportAfter still covers the last slide,
    // because the dialog is removed at that moment.
    _tweens.push_back(Tweens::DelayedCall(kHideReportAfter,
                                          [this] {
                                            // Called through a copy, so the function stays alive
                                            // even if the callback replaces the member.
                                            Callback hidden = _onHideCallback;
                                            if (hidden) hidden();
                                            // Looked up after the callback, which may have changed
                                            // it, and held in a local so that the hide event can
                                            // be raised after RemoveDialog without reading this
                                            // dialog again.
                                            DialogManager* manager = IsAlive(Manager) ? Manager : nullptr;
                                            if (manager) {
                                              manager->RemoveDialog(this);
                                              manager->OnEventDialogHide().Invoke();
                                            } else {
                                              Destroy(gameObject());
                                            }
                                          },
                                          true)
                          ->SetTarget(owner));
  }
}

void ShopDialog::ShowNotice(const std::string& message, float delayTime) {
  if (delayTime <= 0) {
    ConfirmDialog::ShowNotice(message);
    return;
  }
  StartCoroutine(NoticeAfter(message, delayTime));
}

// The message is taken by value because the coroutine resumes after the caller's string may be
// gone; a reference could dangle across the wait.
Routine ShopDialog::NoticeAfter(std::string message, float delayTime) {
  co_await WaitForSecondsRealtime{delayTime};
  ConfirmDialog::ShowNotice(message);
}

void ShopDialog::OnButtonFreeTouched() {
  if (_hiding || _waitingForVideo) return;
  AudioManager::playSound(SoundType::CLICK);
  auto& ah = AH::Instance();
  ah.TrackButton(_sceneName, "btn_shop_free");
  ah.TrackWatchAds(_sceneName, AH::ResultCommon::Start);
  AdManager& ads = AdManager::getInstance();
  if (!ads.canShowRewardAds()) {
    ShowNotice(kNotReady, kNoticeDelay);
    ah.TrackWatchAds(_sceneName, AH::ResultCommon::No_Ads);
    return;
  }
  // Set before the request, because a result delivered inside showRewardAds clears it again, and
  // the check after the call depends on that.
  _waitingForVideo = true;
  CanDismiss = false;  // the back key belongs to the video while it plays
  // A separate copy for the callback, which may need the scene name for analytics after the dialog
  // has gone.
  std::string scene = _sceneName;
  ads._rewardAdCallback = [self = Ref(this), scene](bool rewarded) {
    if (ShopDialog* shop = self.Get(); shop && !shop->gameObject()->isDestroyed()) {
      shop->OnVideoResult(rewarded);
      return;
    }
    // From here on the dialog is gone: the orbs or the failure are settled without any notice or
    // label update.
    Debug::Log(std::string("ShopDialog:onRewardAdCallback: ") + (rewarded ? "True" : "False"));
    if (rewarded)
      GrantVideoOrbs(scene);
    else
      AH::Instance().TrackWatchAds(scene, AH::ResultCommon::Error);
    AdManager::getInstance()._rewardAdCallback = nullptr;
  };
  ads.showRewardAds();
  // Still waiting with no video on screen means the request led to nothing. If the result had
  // already come, OnVideoResult would have cleared the flag.
  if (_waitingForVideo && !RewardedVideoNetwork::Instance().IsShowing()) {
    // No network took the request after all: nothing will answer.
    _waitingForVideo = false;
    CanDismiss = true;
    ads._rewardAdCallback = nullptr;
    ShowNotice(kNotReady, kNoticeDelay);
    ah.TrackWatchAds(_sceneName, AH::ResultCommon::No_Ads);
  }
}

void ShopDialog::OnVideoResult(bool rewarded) {
  _waitingForVideo = false;
  CanDismiss = true;
  Debug::Log(std::string("ShopDialog:onRewardAdCallback: ") + (rewarded ? "True" : "False"));
  if (rewarded) {
    GrantVideoOrbs(_sceneName);
    ShowNotice(VideoRewardText(), kNoticeDelay);
  } else {
    ShowNotice("No orbs this time: the video did not play to the end.", kNoticeDelay);
    AH::Instance().TrackWatchAds(_sceneName, AH::ResultCommon::Error);
  }
  AdManager::getInstance()._rewardAdCallback = nullptr;
  // Refreshed after the grant, so the label shows the balance including the new orbs.
  UpdateOrbCount();
}

void ShopDialog::DoTouchBack() {
  // Leaving is refused while a video is pending, in line with CanDismiss being off for the same
  // time.
  if (_hiding || _waitingForVideo) return;
  AudioManager::playSound(SoundType::CLICK);
  Hide();
}

// The tweens are dropped because their lambdas hold plain pointers to the dialog and its parts.
void ShopDialog::OnDestroy() {
  // A video still playing keeps its callback: its orbs are granted without the dialog.
  for (auto& t : _tweens)
    if (t) t->Drop();
  _tweens.clear();
  Dialog::OnDestroy();
}

GameObject* ShopDialog::BuildTemplate(Transform* parent) {
  GameObject* root = UiBuilder::Stretched("ShopDialog", parent);
  auto* d = root->AddComponent<ShopDialog>();
  Transform* t = root->transform();

  GameObject* panel = UiBuilder::Centered("Panel", t, {0, 0}, {720, 590});
  UiBuilder::DressPanel(panel, {0.20f, 0.82f, 1.0f, 0.55f});
  d->_panel = panel;

  GameObject* title = UiBuilder::Centered("Title", t, {0, 228}, {680, 80});
  GameObject* caption = UiBuilder::Centered("Caption", title->transform(), {0, 0}, {360, 70});
  UiBuilder::AddText(caption, "ORB SHOP", 42, UiStyle::kText, TextAlignH::Center, TextAlignV::Middle, true);
  GameObject* orb = UiBuilder::Centered("Orb", title->transform(), {236, 0}, {44, 44});
  UiBuilder::AddImage(orb, UiIcons::Orb(), UiStyle::kAccent);
  // The number starts at x = 264, 6 units after the orb's right edge at 236 + 22 = 258, and grows
  // to the right.
  GameObject* count = UiBuilder::Rect("OrbCount", title->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f},
                                      {264, 0}, {80, 50});
  d->_orbCountLabel = UiBuilder::AddText(count, "0", 34, UiStyle::kText, TextAlignH::Left, TextAlignV::Middle, true);
  d->_title = title;

  // The free-orb card: a glowing orb, how many a video gives, and FREE or the wait.
  GameObject* card = UiBuilder::Centered("ButtonFree", t, {0, 12}, {300, 300});
  auto* cardBg = card->AddComponent<Image>();
  UiStyle::MakeRounded(cardBg, UiStyle::kPanelRaised);
  auto* cardButton = card->AddComponent<Button>();
  cardButton->targetGraphic = cardBg;
  GameObject* rim = UiBuilder::Stretched("Rim", card->transform());
  Image* rimImg = UiBuilder::AddImage(rim, UiStyle::RoundedOutline(), UiStyle::kBorder);
  rimImg->type = Image::Type::Sliced;
  rimImg->preserveAspect = false;
  // Placed on the same object as the Button, so the entry that Animate moves and blocks is the
  // whole card.
  auto* free = card->AddComponent<FreeOrbButton>();
  GameObject* glow = UiBuilder::Centered("Background", card->transform(), {0, 62}, {220, 220});
  Image* glowImg = UiBuilder::AddImage(glow, UiIcons::Spark(), {0.25f, 0.75f, 1.0f, 0.8f});
  glowImg->blend = BlendMode::Additive;
  GameObject* bigOrb = UiBuilder::Centered("Orb", card->transform(), {0, 62}, {110, 110});
  UiBuilder::AddImage(bigOrb, UiIcons::Orb(), UiStyle::kAccent);
  GameObject* amount = UiBuilder::Centered("Amount", card->transform(), {0, -22}, {200, 50});
  free->amountText = UiBuilder::AddText(amount, "1", 40, UiStyle::kSelection, TextAlignH::Center, TextAlignV::Middle, true);
  GameObject* hint = UiBuilder::Centered("Hint", card->transform(), {0, -62}, {260, 32});
  UiBuilder::AddText(hint, "WATCH A VIDEO", 22, UiStyle::kTextDim, TextAlignH::Center, TextAlignV::Middle, true);
  GameObject* pill = UiBuilder::Centered("Price", card->transform(), {0, -110}, {200, 46});
  auto* pillImg = pill->AddComponent<Image>();
  UiStyle::MakeRounded(pillImg, UiStyle::kAccentGood);
  // Handing over the plate lets FreeOrbButton recolour it and the price text together as the wait
  // starts or ends.
  free->priceBackground = pillImg;
  GameObject* priceText = UiBuilder::Stretched("PriceText", pill->transform());
  free->priceText = UiBuilder::AddText(priceText, "--", 28, {0.06f, 0.08f, 0.12f, 1}, TextAlignH::Center,
                                       TextAlignV::Middle, true);
  // The glow serves as the card's background part, so it disappears along with the amount when
  // there are no orbs to give.
  free->background = glow;
  cardButton->onClick.AddListener([d] { d->OnButtonFreeTouched(); });
  d->_buttonFree = free;

  // The button spans y = -272 to -200, between the card's lower edge at -138 and the panel's at
  // -295.
  Button* back = UiBuilder::TextButton("ButtonBack", t, {0, -236}, {240, 72}, "BACK", {0.78f, 0.88f, 1.0f, 1}, 30);
  back->onClick.AddListener([d] { d->DoTouchBack(); });
  d->_backBtn = back;
  return root;
}

}  // namespace umb
