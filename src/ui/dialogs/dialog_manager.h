#pragma once
#include <string>
#include <vector>

#include "core/resources_utils.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace umb {

class Dialog;
class LoadingDialog;

/// The one keeper of modal windows: a stack of dialogs under its own canvas, the dimming layer behind the
/// top one, the back key closing the top one, and events when a dialog has shown, begins to hide and has
/// hidden (the play scene pauses on them). Survives scene changes.
class DialogManager : public Component {
 public:
  static constexpr int kSortOrder = 100;

  /// The live manager, or null.
  static DialogManager* Instance() { return _instance; }
  /// The live manager, made (with its canvas and dimming layer) when there is none.
  static DialogManager& GetOrCreate();

  /// A new dialog from the template at `path`, stacked but not shown; null when the template is missing or
  /// holds no T on its root.
  template <typename T> T* CreateDialog(const std::string& path) {
    T* dialog = ResourcesUtils::Load<T>(path, transform());
    if (!dialog) return nullptr;
    Push(dialog);
    return dialog;
  }
  void Push(Dialog* dialog);
  /// False on an empty stack; otherwise hides the top dialog when it may be dismissed, and true.
  bool Pop();
  /// The top dialog that is still alive, or null.
  Dialog* Top() const;
  /// Stacked dialogs that are still alive.
  int DialogCount() const;
  const std::vector<Ref<Dialog>>& dialogs() const { return _dialogStacks; }
  /// Takes the dialog off the stack and destroys its object.
  void RemoveDialog(Dialog* dialog);
  /// Destroys every stacked dialog at once: no animation, no callbacks (scene changes).
  void HideAllDialogs();
  /// The open loading window brought to the front (its message unchanged), or a new one.
  LoadingDialog* ShowLoading(const std::string& message);
  void HideLoading();
  bool IsShowLoading() const;

  Event<>& OnEventDialogShow() { return _eventDialogShow; }
  Event<>& OnEventDialogHide() { return _eventDialogHide; }
  Event<>& OnEventDialogBeginHide() { return _eventDialogBeginHide; }

  GameObject* blackBg() const { return _blackBg; }
  void Initialize();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void UpdateBlackBg();
  /// Drops dialogs destroyed without leaving the stack.
  void Prune();
  static inline DialogManager* _instance = nullptr;
  Ref<GameObject> _blackBg;
  Event<> _eventDialogShow;
  Event<> _eventDialogHide;
  Event<> _eventDialogBeginHide;
  std::vector<Ref<Dialog>> _dialogStacks;
  Ref<Dialog> _loadingDialog;
};

}  // namespace umb
