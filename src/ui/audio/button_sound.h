#pragma once
#include <cstdint>

#include "platform/engine/component.h"
#include "ui/audio/sound_type.h"

namespace umb {

class Button;

/// Beside an interface button: plays `_sound` on every click while enabled.
class ButtonSound : public Component {
 public:
  SoundType _sound = SoundType::CLICK;

  void OnEnable() override;
  void OnDisable() override;

 private:
  Ref<Button> _button;
  std::uint64_t _listener = 0;
};

}  // namespace umb
