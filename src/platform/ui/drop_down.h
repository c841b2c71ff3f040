#pragma once
#include <string>
#include <vector>

#include "platform/engine/event.h"
#include "platform/engine/ref.h"
#include "platform/ui/selectable.h"

namespace umb {

class GameObject;
class Text;

/// A button showing the chosen option; a touch opens the option list over everything (its own top canvas),
/// a touch on an option chooses it, a touch anywhere else closes the list.
class DropDown : public Selectable, public IPointerClickHandler {
 public:
  std::vector<std::string> options;
  Ref<Text> captionText;
  float itemHeight = 44;
  int maxVisibleItems = 6;
  float fontSize = 22;
  /// Sort order of the list's canvas, above dialogs.
  int listSortOrder = 30000;
  Event<int> onValueChanged;

  int value() const { return _value; }
  /// Chooses an option (clamped); raises onValueChanged when it changes and notify is set.
  void SetValue(int index, bool notify = true);
  void SetValueWithoutNotify(int index) { SetValue(index, false); }
  void SetOptions(std::vector<std::string> labels);
  void Show();
  void Hide();
  bool isShown() const;
  /// The open list's root (its own canvas), or nothing.
  GameObject* listRoot() const;

  void OnPointerClick(PointerEventData& e) override;
  void OnSubmit() override { isShown() ? Hide() : Show(); }
  void OnDisable() override;
  void Start() override { RefreshCaption(); }

 private:
  void RefreshCaption();
  int _value = 0;
  Ref<GameObject> _list;
};

}  // namespace umb
