#pragma once
#include <atomic>
#include <functional>
#include <memory>

namespace umb {

/// One running upload or download of a level file. Cancel() stops it: the network transfer is dropped, no
/// local file is written and the done callback reports the cancellation at once.
class LevelTransfer {
 public:
  LevelTransfer() : _flag(std::make_shared<std::atomic<bool>>(false)) {}

  void Cancel();
  bool IsCancelled() const { return _flag->load(); }
  bool IsFinished() const { return _finished; }

  /// What the backend watches to stop the transfer.
  const std::shared_ptr<std::atomic<bool>>& Flag() const { return _flag; }
  /// Main thread: runs `onCancel` once, if Cancel() comes before the transfer ends.
  void SetOnCancel(std::function<void()> onCancel) { _onCancel = std::move(onCancel); }
  /// Main thread: marks the end; true when the caller is still to be told (not cancelled before).
  bool Finish();

 private:
  std::shared_ptr<std::atomic<bool>> _flag;
  std::function<void()> _onCancel;
  bool _finished = false;
};

using LevelTransferPtr = std::shared_ptr<LevelTransfer>;

}  // namespace umb
