/*
 * Runs the confirmation for one item purchase, paid in orbs or replaced by a rewarded video.
 * Buying, closing and a video result go through Finish, which stores the result and hides the
 * dialog; the hide callback then hands that result to the caller. While a video is pending, the
 * buttons are ignored and dismissal is off, because the answer has to come through the ad
 * callback. That callback sits in a slot on the shared AdManager, so every path that ends the wait
 * clears it.
 */
#include "shop/buy_item_dialog_controller.h"

#include "economy/ad_manager.h"
#include "persistence/user_default.h"
#include "platform/ads/rewarded_video_network.h"
#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_style.h"
#include "services/analytics/analytics_helper.h"
#include "ui/audio/audio_manager.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/dialogs/ui_builder.h"
#include "ui/dialogs/ui_icons.h"

namespace umb {

namespace {
using AH = AnalyticsHelper;
constexpr Rgba kBuyColor{141 / 255.0f, 255 / 255.0f, 160 / 255.0f, 1};
constexpr Rgba kVideoColor{255 / 255.0f, 214 / 255.0f, 130 / 255.0f, 1};
}  // namespace

BuyItemDialogController* BuyItemDialogController::ShowDialog() {
  auto* d = DialogManager::GetOrCreate().CreateDialog<BuyItemDialogController>(kTemplatePath);
  if (!d) return nullptr;
  d->Show();
  return d;
}

void BuyItemDialogController::SetMessage(const std::string& msg) {
  if (message) message->SetText(msg);
}

// The stored number is what the buy button charges and the label just displays it, so setting both
// here keeps them equal.
void BuyItemDialogController::SetPrice(int price) {
  _price = price;
  if (priceLabel) priceLabel->SetText(std::to_string(price));
}

// The item and scene names label the analytics event of an orb purchase and play no part in the
// price. Both setters return the dialog so that calls can be chained.
BuyItemDialogController* BuyItemDialogController::SetItem(const std::string& item) {
  _itemName = item;
  return this;
}

BuyItemDialogController* BuyItemDialogController::SetScene(const std::string& scene) {
  _sceneName = scene;
  return this;
}

void BuyItemDialogController::SetDialogResultCallback(ResultCallback callback) { _callback = std::move(callback); }

// The orbs are deducted here, before the result is delivered, so a caller that receives Done must
// not charge again. With a price of 3, a balance of 5 becomes 2 and gives Done, while a balance of
// 2 stays as it is and gives NotEnoughOrb. Either way the dialog closes.
void BuyItemDialogController::OnBuyButtonTouched() {
  if (_hiding || _waitingForVideo) return;
  AudioManager::playSound(SoundType::CLICK);
  int balance = UserDefault::getOrbCount();
  // The price is taken only when the balance covers it: a purchase never leaves it below 0.
  bool enough = balance >= _price;
  if (enough) UserDefault::setOrbCount(balance - _price);
  Finish(enough ? DialogResult::Done : DialogResult::NotEnoughOrb);
  AH::Instance().TrackSinkItem(_sceneName, AH::Item::Orbs, enough ? AH::ResultCommon::Done : AH::ResultCommon::Error,
                               _itemName, _price);
}

void BuyItemDialogController::OnFreeButtonTouched() {
  if (_hiding || _waitingForVideo) return;
  AudioManager::playSound(SoundType::CLICK);
  auto& ah = AH::Instance();
  ah.TrackWatchAds(AH::Scene::BuyItemDialog, AH::ResultCommon::Start);
  AdManager& ads = AdManager::getInstance();
  if (!ads.canShowRewardAds()) {
    ah.TrackWatchAds(AH::Scene::BuyItemDialog, AH::ResultCommon::No_Ads);
    // The dialog stays open without a result, so the player can still pay with orbs or close it.
    return;
  }
  // Set before the request, because the result may arrive while showRewardAds is still running;
  // the check after that call relies on OnVideoResult having cleared the flag.
  _waitingForVideo = true;
  // The back key belongs to the video while it plays; the dialog must stay for its result.
  CanDismiss = false;
  // The callback can outlive the dialog, so it holds a Ref and looks the dialog up again when the
  // result arrives, instead of keeping a raw pointer.
  ads._rewardAdCallback = [self = Ref(this)](bool rewarded) {
    if (BuyItemDialogController* dialog = self.Get(); dialog && !dialog->gameObject()->isDestroyed()) {
      dialog->OnVideoResult(rewarded);
    } else {
      AdManager::getInstance()._rewardAdCallback = nullptr;
    }
  };
  ads.showRewardAds();
  // Both conditions are needed: a cleared flag means the result has already been handled, and a
  // showing video means it is still to come.
  if (_waitingForVideo && !RewardedVideoNetwork::Instance().IsShowing()) {
    // No network took the request after all: nothing will answer, so the dialog stays usable.
    _waitingForVideo = false;
    CanDismiss = true;
    ads._rewardAdCallback = nullptr;
    ah.TrackWatchAds(AH::Scene::BuyItemDialog, AH::ResultCommon::No_Ads);
  }
}

void BuyItemDialogController::OnVideoResult(bool rewarded) {
  _waitingForVideo = false;
  CanDismiss = true;
  // A video stands in for the price: the balance is not touched.
  Finish(rewarded ? DialogResult::Done : DialogResult::Error);
  AH::Instance().TrackWatchAds(AH::Scene::BuyItemDialog, rewarded ? AH::ResultCommon::Done : AH::ResultCommon::Error);
  // Empties the shared slot so that a later video does not report to this dialog.
  AdManager::getInstance()._rewardAdCallback = nullptr;
}

void BuyItemDialogController::OnCloseTouched() {
  if (_hiding || _waitingForVideo) return;
  AudioManager::playSound(SoundType::CLICK);
  Finish(DialogResult::Cancel);
}

// The result is stored before hiding because the hide callback reads it when the close ends.
void BuyItemDialogController::Finish(DialogResult result) {
  _result = result;
  Hide();
}

// A close that bypasses Finish, such as a direct call to Hide, reports the initial value Cancel.
// The hide callback is used for the answer here, so callers should wait through
// SetDialogResultCallback.
void BuyItemDialogController::Hide() {
  if (_hiding) return;
  // Every way out (buttons, back key, a caller) answers once, after the close animation.
  OnDialogDidHide([this] {
    if (_answered) return;
    _answered = true;
    if (_callback) _callback(_result);
  });
  Dialog::Hide();
}

// Destroyed in mid-video, the dialog withdraws its ad callback, and the video's result is then not
// passed to the purchase caller.
void BuyItemDialogController::OnDestroy() {
  if (_waitingForVideo) AdManager::getInstance()._rewardAdCallback = nullptr;
  Dialog::OnDestroy();
}

GameObject* BuyItemDialogController::BuildTemplate(Transform* parent) {
  GameObject* root = UiBuilder::Centered("BuyItemDialog", parent, {0, 0}, {660, 400});
  UiBuilder::DressPanel(root, {1.0f, 0.70f, 0.30f, 0.50f});
  root->transform()->setLocalScale({0, 0, 1});
  auto* d = root->AddComponent<BuyItemDialogController>();
  Transform* t = root->transform();

  GameObject* msg = UiBuilder::Centered("Message", t, {0, 95}, {560, 120});
  d->message = UiBuilder::AddText(msg, "", 32, UiStyle::kText, TextAlignH::Center, TextAlignV::Middle);
  d->message->lineSpacing = 1.15f;

  // The price: an orb and the number of orbs it costs.
  GameObject* price = UiBuilder::Centered("Price", t, {0, -5}, {220, 64});
  // The orb's right edge is 4 units left of the centre and the label starts 8 units right of it.
  // The 12-unit gap stays the same however many digits the price has.
  GameObject* orb = UiBuilder::Rect("Orb", price->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {1, 0.5f}, {-4, 0}, {56, 56});
  UiBuilder::AddImage(orb, UiIcons::Orb(), UiStyle::kAccent);
  GameObject* label = UiBuilder::Rect("PriceLabel", price->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {8, 0},
                                      {100, 60});
  // The text "1" matches the initial value of _price, so label and charge agree even before
  // SetPrice is called.
  d->priceLabel = UiBuilder::AddText(label, "1", 44, UiStyle::kText, TextAlignH::Left, TextAlignV::Middle, true);

  Button* buy = UiBuilder::TextButton("ButtonBuy", t, {-140, -125}, {240, 76}, "BUY", kBuyColor, 30);
  Button* free = UiBuilder::TextButton("ButtonFree", t, {140, -125}, {240, 76}, "WATCH VIDEO", kVideoColor, 26);
  Button* close = UiBuilder::IconButton("ButtonClose", t, {1, 1}, {-14, -14}, 52, UiIcons::Close(), UiStyle::kText);
  buy->onClick.AddListener([d] { d->OnBuyButtonTouched(); });
  free->onClick.AddListener([d] { d->OnFreeButtonTouched(); });
  close->onClick.AddListener([d] { d->OnCloseTouched(); });
  d->_buttonBuy = buy->gameObject();
  d->_buttonFree = free->gameObject();
  d->_buttonClose = close->gameObject();
  return root;
}

}  // namespace umb
