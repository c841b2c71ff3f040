/*
 * Condenses one copy of the progress into a few numbers and a time stamp, so that the device's
 * copy and the cloud's can be set side by side. Of fills a summary from loaded data; Local feeds
 * it the store on this device, dated by StoreStamp from the file times. AheadOf then compares two
 * summaries, and DateText makes a stamp readable.
 */
#include "services/cloud/cloud_copy_summary.h"

#include <chrono>
#include <filesystem>
#include <system_error>

#include "core/local_date_time.h"
#include "core/time_helper.h"
#include "persistence/user_default.h"

namespace umb {
namespace {

// The later of the store file and its journal: the last time progress reached the disk.
std::string StoreStamp() {
  namespace fs = std::filesystem;
  fs::path file = UserDefault::Store().File();
  std::error_code ec;
  fs::file_time_type latest{};
  bool any = false;
  for (const fs::path& p : {file, fs::path(file.string() + "-wal")}) {
    auto t = fs::last_write_time(p, ec);
    // A file whose time cannot be had is skipped; last_write_time clears ec on success, so one
    // failure does not carry over to the next path.
    if (ec) continue;
    if (!any || t > latest) latest = t;
    any = true;
  }
  if (!any) return TimeHelper::getCurrentTimeString();
  auto sys = std::chrono::file_clock::to_sys(latest);
  return TimeHelper::getCurrentTimeString(
      LocalDateTime::FromTimePoint(std::chrono::time_point_cast<std::chrono::system_clock::duration>(sys)));
}

}  // namespace

CloudCopySummary CloudCopySummary::Of(const UserData& data, const std::string& stamp, int ownLevels) {
  CloudCopySummary s;
  s.present = true;
  s.levelsDone = data.LevelsDone();
  s.bestArea = data.BestArea();
  s.orbs = data.skipItemCount;
  s.playTime = data.gameTime;
  s.stamp = stamp;
  s.ownLevels = ownLevels;
  return s;
}

CloudCopySummary CloudCopySummary::Local(int ownLevels) {
  UserData data;
  data.loadFromLocal();
  return Of(data, StoreStamp(), ownLevels);
}

bool CloudCopySummary::AheadOf(const CloudCopySummary& other, bool countOwnLevels) const {
  if (!Usable()) return false;
  if (!other.Usable()) return true;
  // One larger value is enough, so two copies can each be ahead: 10 levels and 3 orbs against 8
  // and 5 is true both ways.
  return levelsDone > other.levelsDone || bestArea > other.bestArea || orbs > other.orbs ||
         static_cast<long long>(playTime) > static_cast<long long>(other.playTime) ||
         (countOwnLevels && ownLevels >= 0 && other.ownLevels >= 0 && ownLevels > other.ownLevels);
}

std::string CloudCopySummary::DateText(const std::string& stamp) {
  if (stamp.size() != 14) return stamp;
  for (char c : stamp)
    if (c < '0' || c > '9') return stamp;
  // "12345678901234" gives "1234/56/78 90:12"; the last two digits, the seconds, are dropped.
  return stamp.substr(0, 4) + "/" + stamp.substr(4, 2) + "/" + stamp.substr(6, 2) + " " + stamp.substr(8, 2) + ":" +
         stamp.substr(10, 2);
}

}  // namespace umb
