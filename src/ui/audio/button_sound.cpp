#include "ui/audio/button_sound.h"

#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "ui/audio/audio_manager.h"

namespace umb {

void ButtonSound::OnEnable() {
  _button = GetComponent<Button>();
  if (!_button) return;
  _listener = _button->onClick.AddListener([this] { AudioManager::playSound(_sound); });
}

void ButtonSound::OnDisable() {
  // The button may already be on its way out when its object is destroyed.
  if (IsAlive(_button)) _button->onClick.RemoveListener(_listener);
  _button = nullptr;
  _listener = 0;
}

}  // namespace umb
