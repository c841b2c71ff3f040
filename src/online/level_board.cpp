/*
 * Reads a server answer into a board field by field, giving missing or mistyped values a default
 * instead of throwing, and formats frame counts as seconds.
 */
#include "online/level_board.h"

#include <cstdio>

namespace umb {

using nlohmann::json;

namespace {
std::int64_t Int(const json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_number_integer() ? it->get<std::int64_t>() : 0;
}
std::string Str(const json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

LevelBoard LevelBoard::Parse(const json& result) {
  LevelBoard b;
  if (!result.is_object()) return b;
  if (auto top = result.find("top"); top != result.end() && top->is_array())
    for (const auto& e : *top) {
      // Elements that are no objects do not use up one of the ten places.
      if (!e.is_object() || b.top.size() >= 10) continue;
      b.top.push_back({static_cast<int>(Int(e, "rank")), Str(e, "name"), Int(e, "frames")});
    }
  b.count = Int(result, "count");
  if (auto me = result.find("me"); me != result.end() && me->is_object()) {
    b.myRank = me->contains("rank") ? static_cast<int>(Int(*me, "rank")) : -1;
    // Int gives 0 for an unusable rank, so 0 also becomes the "no rank" value.
    if (b.myRank == 0) b.myRank = -1;
    b.myFrames = Int(*me, "frames");
  }
  if (auto run = result.find("run"); run != result.end() && run->is_object()) {
    b.runState = Str(*run, "state");
    b.runReason = Str(*run, "reason");
  }
  return b;
}

std::string LevelBoard::TimeText(std::int64_t frames) {
  char text[32];
  // Hundredths are cut, not rounded: 741 frames give 12 seconds and 21 frames, and 21 * 100 / 60
  // is 35, so "12.35".
  std::snprintf(text, sizeof text, "%lld.%02lld", static_cast<long long>(frames / 60),
                static_cast<long long>(frames % 60 * 100 / 60));
  return text;
}

}  // namespace umb
