#include "tools/solver/solver.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <tuple>

#include "platform/engine/game_object.h"
#include "play/player_controller.h"
#include "tools/solver/progress_field.h"

namespace umb {

LevelSolver::LevelSolver(int number, const LevelSource& source, Options options)
    : _number(number), _opt(std::move(options)), _field(std::make_unique<ProgressField>(source)) {}

LevelSolver::~LevelSolver() = default;

InputScript LevelSolver::ScriptOf(const std::vector<std::int64_t>& toggles) {
  InputScript s;
  s.AddDown(kSkipDown);
  s.AddUp(kSkipUp);
  for (std::size_t i = 0; i < toggles.size(); ++i) {
    if (i % 2 == 0) s.AddDown(toggles[i]);
    else s.AddUp(toggles[i]);
  }
  return s;
}

bool LevelSolver::Node::Better(const Node& o) const {
  bool win = outcome == RunResult::Outcome::Win, owin = o.outcome == RunResult::Outcome::Win;
  if (win != owin) return win;
  if (win) return end != o.end ? end < o.end : toggles.size() < o.toggles.size();
  if (stage != o.stage) return stage > o.stage;
  if (dist != o.dist) return dist < o.dist;
  if (bestFrame != o.bestFrame) return bestFrame < o.bestFrame;
  return toggles.size() < o.toggles.size();
}

LevelSolver::Node LevelSolver::Evaluate(std::vector<std::int64_t> toggles) {
  ++_plays;
  Node n;
  n.toggles = std::move(toggles);
  n.dist = ProgressField::kFar;
  LevelRun::Options o;
  o.stopAtDeath = true;
  int stage = 0, dist = ProgressField::kFar;
  std::int64_t bestFrame = 0;
  const ProgressField& field = *_field;
  const int stall = _opt.stallFrames;
  o.onFrame = [&](std::int64_t frame, PlayerController* p) {
    if (!p || !IsAlive(p) || p->isDead || !p->enabled()) return frame - bestFrame < stall + 600;
    Vec3 pos = p->transform()->position();
    int d = field.Distance(stage, {pos.x, pos.y});
    while (d <= 1 && stage + 1 < field.stages()) {
      ++stage;
      dist = ProgressField::kFar;
      d = field.Distance(stage, {pos.x, pos.y});
    }
    if (d < dist) {
      dist = d;
      bestFrame = frame;
    }
    return frame - bestFrame < stall;
  };
  RunResult r = LevelRun::Play(_number, ScriptOf(n.toggles), o);
  n.outcome = r.outcome;
  n.end = r.frame;
  n.stage = stage;
  n.dist = dist;
  n.bestFrame = bestFrame;
  return n;
}

LevelSolver::Result LevelSolver::Solve() {
  Result result;
  auto log = [&](const std::string& s) {
    if (_opt.log) _opt.log(s);
  };
  std::vector<Node> beam{Evaluate({})};
  Node best = beam[0];
  for (int depth = 0; depth < _opt.maxToggles && best.outcome != RunResult::Outcome::Win; ++depth) {
    std::vector<Node> children;
    for (const Node& n : beam) {
      std::int64_t from = n.toggles.empty() ? _firstFrame : n.toggles.back() + _opt.minGap;
      for (std::int64_t t = from; t <= n.end && _plays < _opt.budget; t += _opt.step) {
        std::vector<std::int64_t> tg = n.toggles;
        tg.push_back(t);
        children.push_back(Evaluate(std::move(tg)));
        if (children.back().outcome == RunResult::Outcome::Win) break;
      }
    }
    if (children.empty()) break;
    std::sort(children.begin(), children.end(), [](const Node& a, const Node& b) { return a.Better(b); });
    // Candidates that end the same way are one candidate; keep the beam varied.
    std::vector<Node> next;
    std::set<std::tuple<int, int, int, std::int64_t>> seen;
    for (Node& c : children) {
      auto key = std::make_tuple(static_cast<int>(c.outcome), c.stage, c.dist, c.end);
      if (!seen.insert(key).second) continue;
      next.push_back(std::move(c));
      if (static_cast<int>(next.size()) >= _opt.beam) break;
    }
    beam = std::move(next);
    if (beam[0].Better(best)) best = beam[0];
    char line[160];
    std::snprintf(line, sizeof line, "  round %2d: best %s stage %d dist %d at frame %lld (%zu toggles), %lld plays",
                  depth + 1, OutcomeName(beam[0].outcome), beam[0].stage, beam[0].dist,
                  static_cast<long long>(beam[0].bestFrame), beam[0].toggles.size(), static_cast<long long>(_plays));
    log(line);
    if (_plays >= _opt.budget) break;
  }
  result.plays = _plays;
  if (best.outcome != RunResult::Outcome::Win) return result;
  // A trailing "up" after the win changes nothing; the win frame is the last thing that matters.
  result.won = true;
  result.frame = best.end;
  result.toggles = best.toggles;
  result.script = ScriptOf(best.toggles);
  result.tolerance = Tolerance(best.toggles, 12);
  result.plays = _plays;
  return result;
}

int LevelSolver::Tolerance(const std::vector<std::int64_t>& toggles, int maxShift) {
  int worst = maxShift;
  for (std::size_t i = 0; i < toggles.size(); ++i) {
    int k = 0;
    for (int s = 1; s <= worst; ++s) {
      bool ok = true;
      for (int sign : {-1, 1}) {
        std::vector<std::int64_t> t = toggles;
        t[i] += sign * s;
        // Against a neighbour or the first playable frame the window is as wide as it can be on that side.
        if ((i > 0 && t[i] <= t[i - 1]) || (i + 1 < t.size() && t[i] >= t[i + 1]) || t[i] < _firstFrame) continue;
        LevelRun::Options o;
        RunResult r = LevelRun::Play(_number, ScriptOf(t), o);
        ++_plays;
        if (r.outcome != RunResult::Outcome::Win || r.deaths) {
          ok = false;
          break;
        }
      }
      if (!ok) break;
      k = s;
    }
    worst = std::min(worst, k);
  }
  return worst;
}

}  // namespace umb
