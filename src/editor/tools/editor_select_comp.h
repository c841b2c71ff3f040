#pragma once
#include <string>
#include <vector>

#include "level/level_document.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace umb {

class BaseObjectProperty;
class Button;
class Text;

/// The select tool's side panel: the selected object's title, its property panels and the delete button.
class EditorSelectComp : public Component {
 public:
  Ref<GameObject> _rightMenu;
  Text* _nameText = nullptr;
  std::vector<Ref<BaseObjectProperty>> _properties;
  Button* _btnDeleteObject = nullptr;

  /// The side panel's title for a kind and item index.
  static std::string NameOf(ObjectType type, int index);

  GameObject* Target() const { return IsAlive(_target) ? _target : nullptr; }
  void SetTarget(GameObject* target);
  void DoFinishSelect();
  void OnButtonDeleteTouched();
  void SetSelectedMenuVisible(bool visible);
  bool DeleteShown() const;
  const std::string& Title() const;

  void Start() override;

 private:
  void UpdatePanels();
  Ref<GameObject> _target;
};

}  // namespace umb
