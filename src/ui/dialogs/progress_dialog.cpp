/*
 * Shows a transfer window whose bar and percentage follow one stored value. ShowDialog gets a
 * stacked dialog from the manager, bars its dismissal and shows it; the caller then feeds
 * SetProgress, which updates text and bar together. BuildTemplate creates the widgets and hands
 * their pointers to the component.
 */
#include "ui/dialogs/progress_dialog.h"

#include <algorithm>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_style.h"
#include "ui/dialogs/animated_dot_text.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/dialogs/ui_builder.h"

namespace umb {

ProgressDialog* ProgressDialog::ShowDialog() {
  auto* d = DialogManager::GetOrCreate().CreateDialog<ProgressDialog>(kTemplatePath);
  if (!d) return nullptr;
  d->CanDismiss = false;
  d->Show();
  return d;
}

// At creation rather than at the first frame, so a progress set right after ShowDialog is not reset.
void ProgressDialog::Awake() { SetProgress(0); }

void ProgressDialog::SetProgress(float progress) {
  // The stored value is the clamped one, so progress() returns 1 after a call with 1.7 and the
  // text stays within 0% to 100%.
  _progress = std::clamp(progress, 0.0f, 1.0f);
  // The small bias keeps values such as 0.42 (0.41999998 in float) from showing one percent too little.
  int percent = static_cast<int>(_progress * 100.0f + 1e-3f);
  if (_progressText) _progressText->SetText(std::to_string(percent) + "%");
  // The bar takes the unrounded value and so moves between whole percents: at 0.129 it fills about
  // 59 of its 460 units while the text reads 12%.
  if (_progressImg) _progressImg->SetFillAmount(_progress);
}

void ProgressDialog::SetLoadingText(const std::string& text) {
  if (_loadingText) _loadingText->SetText(text);
}

GameObject* ProgressDialog::BuildTemplate(Transform* parent) {
  GameObject* root = UiBuilder::Centered("ProgressDialog", parent, {0, 0}, {560, 250});
  UiBuilder::DressPanel(root, {0.20f, 0.82f, 1.0f, 0.55f});
  root->transform()->setLocalScale({0, 0, 1});
  Transform* t = root->transform();

  GameObject* msg = UiBuilder::Centered("LoadingText", t, {0, 62}, {480, 56});
  UiBuilder::AddText(msg, "Loading", 30, UiStyle::kText, TextAlignH::Center, TextAlignV::Middle);
  auto* dots = msg->AddComponent<AnimatedDotText>();

  GameObject* track = UiBuilder::Centered("Track", t, {0, -4}, {460, 26});
  UiStyle::MakeRounded(track->AddComponent<Image>(), UiStyle::kTrackOff);
  GameObject* bar = UiBuilder::Stretched("Bar", track->transform());
  auto* fill = bar->AddComponent<Image>();
  UiStyle::MakeRounded(fill, UiStyle::kAccent);
  // A filled image is cut off at the fill amount rather than resized, so the bar can stay
  // stretched over the whole track.
  fill->type = Image::Type::Filled;
  fill->fillMethod = Image::FillMethod::Horizontal;

  GameObject* pct = UiBuilder::Centered("ProgressText", t, {0, -66}, {300, 52});
  Text* pctText = UiBuilder::AddText(pct, "0%", 34, UiStyle::kText, TextAlignH::Center, TextAlignV::Middle, true);

  auto* d = root->AddComponent<ProgressDialog>();
  // Set after AddComponent, so an Awake that runs inside it finds null pointers. SetProgress skips
  // those, and the caption already reads "0%".
  d->_progressText = pctText;
  d->_progressImg = fill;
  d->_loadingText = dots;
  return root;
}

}  // namespace umb
