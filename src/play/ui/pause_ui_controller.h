#pragma once
#include "platform/engine/component.h"

namespace umb {

class Text;

/// The pause panel: which level (or which shared level) is paused and the ways out of it.
class PauseUiController : public Component {
 public:
  Text* levelCountText = nullptr;
  Text* _levelIdText = nullptr;
  Ref<GameObject> _btnHome;
  Ref<GameObject> _btnBack;
  Ref<GameObject> _btnLevels;
  /// Takes the keyboard focus while the panel is up, so Enter resumes.
  Ref<GameObject> _btnResume;

  void Initialize();
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace umb
