/*
 * Lets either Cancel or Finish end a transfer, whichever comes first; `_finished` is set before
 * the callback runs, so re-entry does nothing.
 */
#include "online/level_transfer.h"

namespace umb {

void LevelTransfer::Cancel() {
  if (_finished || _flag->exchange(true)) return;
  _finished = true;
  if (auto cb = std::move(_onCancel)) cb();
}

bool LevelTransfer::Finish() {
  if (_finished) return false;
  _finished = true;
  _onCancel = nullptr;
  return true;
}

}  // namespace umb
