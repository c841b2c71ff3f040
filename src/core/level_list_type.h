#pragma once
#include <cstdint>

namespace umb {

/// Which list of levels the level lists show.
enum class LevelListType : std::int32_t {
  MyLevel = 0,
  MyOnlineLevel = 1,
  TopNew = 2,
  TopDownload = 3,
  MyDownloadLevels = 4,
};

}  // namespace umb
