#pragma once
#include <string>

namespace umb {

class Button;
class GameObject;
class TextField;
class Transform;

/// The look both feedback windows share: a titled panel, a note, a text box, SEND and a close button.
struct FeedbackForm {
  GameObject* root = nullptr;
  TextField* field = nullptr;
  Button* submit = nullptr;
  Button* close = nullptr;

  static FeedbackForm Build(const std::string& name, Transform* parent, const std::string& title,
                            const std::string& note, const std::string& placeholder);
};

}  // namespace umb
