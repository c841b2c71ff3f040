/*
 * Raises onClick from a pointer click or submit, only while interactable and active.
 */
#include "platform/ui/button.h"

namespace umb {

void Button::OnPointerClick(PointerEventData&) {
  if (IsInteractable() && isActiveAndEnabled()) onClick.Invoke();
}

void Button::OnSubmit() {
  if (IsInteractable() && isActiveAndEnabled()) onClick.Invoke();
}

}  // namespace umb
