/*
 * Counts time down on unscaled time, redrawing the label and fill until it rests at zero or while
 * it is not paused.
 */
#include "play/ui/continue_dialog.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace umb {

void ContinueDialog::Start() {
  currentTime = maxTime;
  Show();
}

void ContinueDialog::Update() {
  if (paused) return;
  currentTime = std::max(0.0f, currentTime - Time::unscaledDeltaTime());
  Show();
}

void ContinueDialog::Show() {
  // Rounds up, so 2.1 seconds left reads 3 and 0 appears only once the time is gone.
  if (timerText) timerText->SetText(std::to_string(static_cast<int>(std::ceil(currentTime))));
  if (timerProgress && maxTime > 0) timerProgress->SetFillAmount(currentTime / maxTime);
}

void ContinueDialog::DoHide() { Destroy(gameObject()); }

}  // namespace umb
