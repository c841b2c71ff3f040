#pragma once
#include <string>

namespace umb {

class Component;

/// Shows the notice dialog with `message` after `delay` real seconds (at once when 0 or less). The wait
/// belongs to `owner`: when it is gone first, nothing is shown.
void ShowNoticeDelayed(Component* owner, const std::string& message, float delay);

}  // namespace umb
