#pragma once
#include <functional>
#include <string>

#include "level/level_document.h"
#include "online/online_level_data.h"
#include "platform/ui/image.h"

namespace umb {

/// Pictures of shared levels for the browser's rows and info dialog, drawn on the device from the level
/// document: walls as glowing cells, the goal in gold, hazards in red, other objects in violet. Documents
/// come from the local copy when it is current, else from storage (no file kept); pictures are kept in
/// memory per level version, and at most a few fetches run at once so a long list shows at once.
class LevelThumbnail {
 public:
  static constexpr int kWidth = 192;
  static constexpr int kHeight = 112;
  static constexpr int kMaxFetches = 4;
  /// Largest level file drawn (bytes of its stored text; a level of 4,000 wall cells and 1,000 objects is about
  /// 17 kB): decoding one this size holds a frame for up to about 10 ms.
  static constexpr std::size_t kMaxPictureText = 16 * 1024;

  /// A picture of the document.
  static UiSprite Paint(const MapDocument& doc);
  /// Calls `done` with the level's picture (at once when known; later, once, when fetched; an invalid
  /// sprite when the level cannot be read). `done` may run after its caller is gone: check liveness in it.
  static void Request(const OnlineLevelData& level, std::function<void(const UiSprite&)> done);
  /// Known pictures and queued fetches are dropped (tests).
  static void Clear();
};

}  // namespace umb
