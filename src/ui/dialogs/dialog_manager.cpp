#include "ui/dialogs/dialog_manager.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/input/input.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "ui/dialogs/dialog.h"
#include "ui/dialogs/loading_dialog.h"
#include "ui/dialogs/ui_builder.h"

namespace umb {

DialogManager& DialogManager::GetOrCreate() {
  if (IsAlive(_instance)) return *_instance;
  GameObject* root = UiBuilder::CanvasRoot("DialogManager", kSortOrder);
  GameObject* black = UiBuilder::Stretched("BlackBg", root->transform());
  UiBuilder::AddFill(black, {0.0f, 0.01f, 0.03f, 0.66f}, true);  // also stops touches reaching the game
  auto* manager = root->AddComponent<DialogManager>();
  manager->_blackBg = black;
  manager->Initialize();
  return *manager;
}

void DialogManager::Awake() {
  if (IsAlive(_instance) && _instance != this) {
    Destroy(gameObject());
    return;
  }
  _instance = this;
  DontDestroyOnLoad(gameObject());
  Initialize();
}

void DialogManager::Initialize() {
  UpdateBlackBg();
  Time::setTargetFrameRate(60);
}

void DialogManager::OnDestroy() {
  if (_instance == this) _instance = nullptr;
}

void DialogManager::Update() {
  if (Input::backKeyPressed()) Pop();
}

void DialogManager::Push(Dialog* dialog) {
  if (!dialog) return;
  _dialogStacks.push_back(dialog);
  dialog->Manager = this;
  dialog->transform()->SetParent(transform(), false);
  dialog->transform()->SetAsLastSibling();
  UpdateBlackBg();
}

bool DialogManager::Pop() {
  if (_dialogStacks.empty()) return false;
  Dialog* top = _dialogStacks.back();
  if (top->CanDismiss) top->Hide();
  UpdateBlackBg();
  return true;
}

Dialog* DialogManager::Top() const { return _dialogStacks.empty() ? nullptr : _dialogStacks.back(); }

void DialogManager::RemoveDialog(Dialog* dialog) {
  for (auto it = _dialogStacks.rbegin(); it != _dialogStacks.rend(); ++it) {
    if (*it != dialog) continue;
    _dialogStacks.erase(std::next(it).base());
    if (_loadingDialog == dialog) _loadingDialog = nullptr;
    if (IsAlive(dialog)) Destroy(dialog->gameObject());
    break;
  }
  UpdateBlackBg();
}

void DialogManager::HideAllDialogs() {
  for (Dialog* d : _dialogStacks)
    if (IsAlive(d)) Destroy(d->gameObject());
  _dialogStacks.clear();
  _loadingDialog = nullptr;
  UpdateBlackBg();
}

LoadingDialog* DialogManager::ShowLoading(const std::string& message) {
  if (IsShowLoading()) {
    auto it = std::find(_dialogStacks.begin(), _dialogStacks.end(), _loadingDialog);
    if (it != _dialogStacks.end()) _dialogStacks.erase(it);
    _dialogStacks.push_back(_loadingDialog);
    _loadingDialog->transform()->SetAsLastSibling();
    UpdateBlackBg();
    return static_cast<LoadingDialog*>(_loadingDialog);
  }
  LoadingDialog* dialog = LoadingDialog::ShowDialog(message);
  _loadingDialog = dialog;
  return dialog;
}

void DialogManager::HideLoading() {
  if (IsShowLoading()) _loadingDialog->Hide();
  _loadingDialog = nullptr;
}

bool DialogManager::IsShowLoading() const { return _loadingDialog && IsAlive(_loadingDialog); }

void DialogManager::UpdateBlackBg() {
  if (!IsAlive(_blackBg)) return;
  _blackBg->SetActive(!_dialogStacks.empty());
  if (_dialogStacks.empty()) return;
  // Directly below the top dialog in drawing order.
  Transform* bg = _blackBg->transform();
  int topIndex = _dialogStacks.back()->transform()->GetSiblingIndex();
  int bgIndex = bg->GetSiblingIndex();
  bg->SetSiblingIndex(std::max(0, bgIndex < topIndex ? topIndex - 1 : topIndex));
}

}  // namespace umb
