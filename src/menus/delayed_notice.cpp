/*
 * Shows a notice either straight away or from a coroutine run by the owner.
 */
#include "menus/delayed_notice.h"

#include "platform/engine/component.h"
#include "platform/engine/routine.h"
#include "ui/dialogs/confirm_dialog.h"

namespace umb {

namespace {
// By value: the coroutine resumes after the caller's string may be gone.
Routine WaitAndShow(std::string message, float delay) {
  co_await WaitForSecondsRealtime{delay};
  ConfirmDialog::ShowNotice(message);
}
}  // namespace

void ShowNoticeDelayed(Component* owner, const std::string& message, float delay) {
  if (delay <= 0 || !owner) {
    ConfirmDialog::ShowNotice(message);
    return;
  }
  owner->StartCoroutine(WaitAndShow(message, delay));
}

}  // namespace umb
