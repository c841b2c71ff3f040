/*
 * Turns a level's character grid into one distance map per route cell, plus a last one for the
 * goals. The constructor marks the closed cells first, because each flood fill reads them;
 * Distance then only looks up finished maps. All maps share the index y * _w + x.
 */
#include "tools/solver/progress_field.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "level/level_document.h"

namespace umb {

namespace {
bool Closed(char c, const LevelSource& src) {
  if (c == '#' || c == '=' || c == '^' || c == 'v' || c == '<' || c == '>' || c == 'X') return true;
  auto it = src.legend.find(c);
  if (it == src.legend.end()) return false;
  const std::string& k = it->second.kind;
  return k == "wall0" || k == "wall1";
}
}  // namespace

ProgressField::ProgressField(const LevelSource& src) {
  _h = static_cast<int>(src.grid.size());
  for (const auto& g : src.grid) _w = std::max(_w, static_cast<int>(g.size()));
  // Cells past the end of a short row stay open.
  _open.assign(static_cast<std::size_t>(_w * _h), true);
  std::vector<Vec2i> goals;
  for (int i = 0; i < _h; ++i) {
    // Rows are stored top first while y grows upward: of 10 rows, row 0 gets y = 9.
    int y = _h - 1 - i;
    for (int x = 0; x < static_cast<int>(src.grid[i].size()); ++x) {
      char c = src.grid[i][x];
      if (Closed(c, src)) _open[y * _w + x] = false;
      if (c == 'G' || (src.legend.count(c) && src.legend.at(c).kind == "goal")) goals.push_back({x, y});
    }
  }
  // Route points are already in cells, so they are not divided by kCellSize as in CellOf.
  for (Vec2 r : src.route) _dist.push_back(Fill({{static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y))}}));
  // Added even without goals, so _dist is never empty and the clamp in Distance has a valid range.
  _dist.push_back(Fill(goals));
}

std::vector<int> ProgressField::Fill(const std::vector<Vec2i>& targets) const {
  std::vector<int> d(_open.size(), kFar);
  std::deque<Vec2i> q;
  for (Vec2i t : targets)
    if (t.x >= 0 && t.y >= 0 && t.x < _w && t.y < _h) {
      // _open is not checked here: a target in a closed cell still spreads to its open neighbours.
      d[t.y * _w + t.x] = 0;
      q.push_back(t);
    }
  const int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
  while (!q.empty()) {
    Vec2i c = q.front();
    q.pop_front();
    for (int k = 0; k < 4; ++k) {
      int x = c.x + dx[k], y = c.y + dy[k];
      // The queue yields cells in order of distance, so the first visit is the shortest; kFar
      // doubles as the unvisited mark.
      if (x < 0 || y < 0 || x >= _w || y >= _h || !_open[y * _w + x] || d[y * _w + x] != kFar) continue;
      d[y * _w + x] = d[c.y * _w + c.x] + 1;
      q.push_back({x, y});
    }
  }
  return d;
}

int ProgressField::At(const std::vector<int>& d, int x, int y) const {
  if (x < 0 || y < 0 || x >= _w || y >= _h) return kFar;
  return d[y * _w + x];
}

Vec2i ProgressField::CellOf(Vec2 world) {
  return {static_cast<int>(std::floor(world.x / kCellSize)), static_cast<int>(std::floor(world.y / kCellSize))};
}

int ProgressField::Distance(int stage, Vec2 world) const {
  const auto& d = _dist[std::clamp(stage, 0, stages() - 1)];
  Vec2i c = CellOf(world);
  int best = At(d, c.x, c.y);
  // The centre may sit in a closed cell for a moment (riding a block edge): take the best neighbour then.
  if (best == kFar)
    for (int y = -1; y <= 1; ++y)
      for (int x = -1; x <= 1; ++x) best = std::min(best, At(d, c.x + x, c.y + y) + 1);
  // A nearest neighbour at 4 gives 5; with none reachable, the minimum stays kFar, not kFar + 1.
  return best;
}

}  // namespace umb
