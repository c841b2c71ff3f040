#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace umb {

/// Where the character was in one frame of a run, as a ghost shows it.
struct GhostPose {
  float x = 0, y = 0;
  float angle = 0;           // degrees about the view axis
  float scaleX = 1, scaleY = 1;  // the facing and gravity signs and the portal shrink
  bool visible = true;       // false while dead or between teleports
};

/// The character's path through a run, one pose per level frame from the first: what a ghost replays. The text
/// form (base64 of a gzip member of packed, quantised deltas) is what the server keeps with a verified record.
class GhostPath {
 public:
  /// Ten minutes of frames: the longest run a record may hold.
  static constexpr std::size_t kMaxFrames = 36000;

  void Add(const GhostPose& pose) { _poses.push_back(pose); }
  const std::vector<GhostPose>& poses() const { return _poses; }
  std::size_t size() const { return _poses.size(); }
  bool empty() const { return _poses.empty(); }
  /// The pose of `frame` (1 = the first); the last pose past the end, nothing when empty.
  std::optional<GhostPose> At(std::int64_t frame) const;

  std::string Encode() const;
  /// Nothing when the text is damaged, too large or holds more than kMaxFrames poses.
  static std::optional<GhostPath> Decode(std::string_view text);

 private:
  std::vector<GhostPose> _poses;
};

}  // namespace umb
