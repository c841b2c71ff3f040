/*
 * Keeps the modal windows as a vector of references, the last live entry being the top one. Push
 * adds a dialog, RemoveDialog and HideAllDialogs take dialogs off and destroy them, and each ends
 * in UpdateBlackBg, which moves the dimming layer or switches it off. A reference can go dead
 * while still stacked, so Top and DialogCount skip such entries. The loading window lies in the
 * same stack and is also held in _loadingDialog, so a second request can reuse it.
 */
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
  if (NotDestroyed(_instance)) return *_instance;
  GameObject* root = UiBuilder::CanvasRoot("DialogManager", kSortOrder);
  GameObject* black = UiBuilder::Stretched("BlackBg", root->transform());
  UiBuilder::AddFill(black, {0.0f, 0.01f, 0.03f, 0.66f}, true);  // also stops touches reaching the game
  auto* manager = root->AddComponent<DialogManager>();
  manager->_blackBg = black;
  // Has to follow the assignment of _blackBg: UpdateBlackBg does nothing without the layer, and
  // with an empty stack this call switches it off.
  manager->Initialize();
  return *manager;
}

void DialogManager::Awake() {
  if (NotDestroyed(_instance) && _instance != this) {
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
  // A duplicate that destroyed itself in Awake must not clear the pointer to the live manager.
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
  Dialog* top = Top();
  if (!top) return false;
  // A top dialog that may not be dismissed stays open, and the one beneath it is not closed in its
  // place.
  if (top->CanDismiss) top->Hide();
  UpdateBlackBg();
  return true;
}

Dialog* DialogManager::Top() const {
  for (auto it = _dialogStacks.rbegin(); it != _dialogStacks.rend(); ++it)
    if (Dialog* d = it->Get()) return d;
  return nullptr;
}

int DialogManager::DialogCount() const {
  return static_cast<int>(std::count_if(_dialogStacks.begin(), _dialogStacks.end(), [](const Ref<Dialog>& d) {
    return IsAlive(d);
  }));
}

void DialogManager::Prune() {
  _dialogStacks.erase(std::remove_if(_dialogStacks.begin(), _dialogStacks.end(),
                                     [](const Ref<Dialog>& d) { return !IsAlive(d); }),
                      _dialogStacks.end());
}

void DialogManager::RemoveDialog(Dialog* dialog) {
  for (auto it = _dialogStacks.rbegin(); it != _dialogStacks.rend(); ++it) {
    if (it->Get() != dialog) continue;
    // base() of a reverse iterator points one past its element, so the next one's base() is the
    // match itself: for the last of three entries, index 2.
    _dialogStacks.erase(std::next(it).base());
    if (_loadingDialog == dialog) _loadingDialog = nullptr;
    if (NotDestroyed(dialog)) Destroy(dialog->gameObject());
    break;
  }
  Prune();
  UpdateBlackBg();
}

void DialogManager::HideAllDialogs() {
  for (const Ref<Dialog>& d : _dialogStacks)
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
    return static_cast<LoadingDialog*>(_loadingDialog.Get());
  }
  LoadingDialog* dialog = LoadingDialog::ShowDialog(message);
  _loadingDialog = dialog;
  return dialog;
}

void DialogManager::HideLoading() {
  if (IsShowLoading()) _loadingDialog->Hide();
  // Forgotten at once, so a later ShowLoading makes a new window instead of reusing the one being
  // hidden.
  _loadingDialog = nullptr;
}

bool DialogManager::IsShowLoading() const { return IsAlive(_loadingDialog); }

void DialogManager::UpdateBlackBg() {
  if (!IsAlive(_blackBg)) return;
  Dialog* top = Top();
  _blackBg->SetActive(top != nullptr);
  if (!top) return;
  // Directly below the top dialog in drawing order.
  Transform* bg = _blackBg->transform();
  int topIndex = top->transform()->GetSiblingIndex();
  int bgIndex = bg->GetSiblingIndex();
  // Taking the layer out shifts later siblings down by one. With the layer at 0 and the top at 3,
  // the top drops to 2, and inserting at 2 pushes it back to 3; with the layer at 4, index 3 is
  // already right.
  bg->SetSiblingIndex(std::max(0, bgIndex < topIndex ? topIndex - 1 : topIndex));
}

}  // namespace umb
