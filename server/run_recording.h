#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace umb {

/// A recorded run as a client sends it: the finger by level frame, one action a line ("FRAME down",
/// "FRAME up", frames from 1 in order; "#" lines are comments). The server reads no more of it than the frame
/// numbers and the two words; the verifier plays it.
class RunRecording {
 public:
  static constexpr std::size_t kMaxBytes = 256 * 1024;
  static constexpr std::size_t kMaxActions = 20000;
  /// Ten minutes at 60 frames a second: the longest run that is checked.
  static constexpr std::int64_t kMaxFrames = 36000;

  /// The last frame with an action (0 when the run never touches); throws ApiError (413 too large, 422 not a
  /// run) with the reason otherwise.
  static std::int64_t Check(const std::string& text);
};

}  // namespace umb
