#pragma once
#include <string>

#include "platform/engine/component.h"

namespace umb {

class Text;

/// The badge on an in-level item button: a dot and a one-character mark.
class BoosterItem : public Component {
 public:
  Ref<GameObject> dotObject;
  Ref<Text> infoText;

  void setDotEnabled(bool enabled);
  /// The mark reads "?" (the flag is not looked at).
  void setNewEnabled(bool enabled);
  /// The mark reads "!" (the flag is not looked at).
  void setNoticeEnabled(bool enabled);
  void setInfoText(const std::string& text);

  /// A badge in the top right corner of `button` (a dot with its mark on it).
  static BoosterItem* AddTo(GameObject* button);
};

}  // namespace umb
