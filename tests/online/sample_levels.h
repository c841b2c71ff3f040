#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "server/level_validator.h"

namespace umb::test {

/// A small level that looks like one in a picture: a walled room with ledges, spikes on the floor, a start, a
/// key and a goal, shaped a little differently for each `seed`.
inline std::string SampleLevelText(int seed) {
  using nlohmann::json;
  const int w = 34 + seed % 3 * 6, h = 12 + seed % 4 * 2;
  auto ledge = [&](int x, int y) {
    for (int k = 0; k < 4; ++k) {
      int lx = 5 + k * (w - 10) / 4, ly = 3 + (seed * 3 + k * 5) % (h - 6);
      if (y == ly && x >= lx && x < lx + 4 + (seed + k) % 3) return true;
    }
    return false;
  };
  std::string cells;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      cells += (x == 0 || x == w - 1 || y == 0 || y == h - 1 || ledge(x, y)) ? "00000001" : "_";
  json objects = json::array();
  auto place = [&](int type, int x, int y) {
    objects.push_back({{"type", type}, {"index", 0}, {"scale", {1, 1}}, {"rot", 0}, {"tile", {x, y}},
                       {"tid", x * 10000 + y}, {"size", {1, 1}}, {"auto_rot", false}, {"can_move", false}});
  };
  place(6, 2, 1);                              // start
  place(8, w - 3, seed % 2 ? h - 2 : 1);       // goal
  place(18, w / 2, h - 3);                     // key
  for (int x = 8 + seed % 3; x < w - 6; x += 7) place(4, x, 1);  // spikes
  json map = {{"objects", objects},
              {"tilemaps", json::array({{{"x0", 0}, {"x1", w - 1}, {"y0", 0}, {"y1", h - 1}, {"data", cells}}})},
              {"bg", seed % 4},
              {"sub_bg", json::array()}};
  return EncodeLevelText(map.dump(), DefaultLevelKeyText());
}

}  // namespace umb::test
