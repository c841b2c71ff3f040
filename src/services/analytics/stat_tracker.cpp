/*
 * Counts an attempt and then passes the new total to the view if one is set; without a view the
 * count still goes up.
 */
#include "services/analytics/stat_tracker.h"

#include "services/analytics/attempt_counter_view.h"

namespace umb {

void StatTracker::IncreaseAttemptCount() {
  ++_attemptCount;
  if (Map) Map->UpdateAttemptCount(_attemptCount);
}

}  // namespace umb
