#pragma once
#include <string>

#include "online/level_transfer.h"

namespace umb {

class ProgressDialog;

/// The progress window of a level file transfer, with the CANCEL button that stops it.
class TransferProgress {
 public:
  /// The progress window at 0 with `text` (null when the template is missing).
  static ProgressDialog* Show(const std::string& text);
  /// Adds CANCEL under the percentage (the window grows for it), unless the transfer has ended already.
  static void OfferCancel(ProgressDialog* progress, const LevelTransferPtr& transfer);
  /// The top dialog when it is a progress window, else null.
  static ProgressDialog* Top();
};

}  // namespace umb
