#pragma once
#include <functional>

namespace umb {

/// Shows a rewarded video to the player and reports whether it was watched to its reward.
class VideoPresenter {
 public:
  virtual ~VideoPresenter() = default;
  /// `done(true)` once the video ran its length and the player closed it (or it closed itself);
  /// `done(false)` when the player closed it early.
  virtual void Present(float seconds, std::function<void(bool watchedToEnd)> done) = 0;
  virtual bool presenting() const = 0;
};

}  // namespace umb
