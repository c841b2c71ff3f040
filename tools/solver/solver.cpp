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
  if (air != o.air) return air < o.air;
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
  int stage = 0, dist = ProgressField::kFar, air = ProgressField::kFar;
  std::int64_t bestFrame = 0;
  const ProgressField& field = *_field;
  const int stall = _opt.stallFrames;
  // Progress counts where the character stands (on a floor, or a ceiling under reversed gravity): a run that
  // flies furthest before it dies is no nearer the goal. The furthest point in the air only breaks ties.
  o.onFrame = [&](std::int64_t frame, PlayerController* p) {
    if (!NotDestroyed(p) || p->isDead || !p->enabled()) return frame - bestFrame < stall + 600;
    Vec3 pos = p->transform()->position();
    int d = field.Distance(stage, {pos.x, pos.y});
    while (d <= 1 && stage + 1 < field.stages()) {
      ++stage;
      dist = air = ProgressField::kFar;
      d = field.Distance(stage, {pos.x, pos.y});
    }
    if (p->isGrounded && d < dist) {
      dist = d;
      bestFrame = frame;
    }
    if (d < air) {
      air = d;
      if (!p->isGrounded && dist == ProgressField::kFar) bestFrame = frame;
    }
    return frame - bestFrame < stall;
  };
  RunResult r = LevelRun::Play(_number, ScriptOf(n.toggles), o);
  n.outcome = r.outcome;
  n.end = r.frame;
  n.stage = stage;
  n.dist = dist;
  n.air = air;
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
      // A run that stands still after its best point is worth changing only shortly after it.
      std::int64_t to = n.outcome == RunResult::Outcome::Death ? n.end : std::min(n.end, n.bestFrame + 150);
      for (std::int64_t t = from; t <= to && _plays < _opt.budget; t += _opt.step) {
        std::vector<std::int64_t> tg = n.toggles;
        tg.push_back(t);
        children.push_back(Evaluate(std::move(tg)));
        if (children.back().outcome == RunResult::Outcome::Win) break;
      }
    }
    if (children.empty()) break;
    std::sort(children.begin(), children.end(), [](const Node& a, const Node& b) { return a.Better(b); });
    // Candidates that end the same way are one candidate. Half the beam goes to the furthest runs, half to
    // the furthest that are still alive: a run that flies furthest often dies, and the way on is a stop.
    std::vector<Node> next;
    std::set<std::tuple<int, int, int, std::int64_t>> seen;
    auto take = [&](bool aliveOnly, int count) {
      int taken = 0;
      for (Node& c : children) {
        if (taken >= count) break;
        if (c.toggles.empty() || (aliveOnly && c.outcome == RunResult::Outcome::Death)) continue;
        // Living runs that got as far are alike whenever they got there; deaths differ by when they happen.
        bool dead = c.outcome == RunResult::Outcome::Death;
        auto key = std::make_tuple(static_cast<int>(c.outcome), c.stage, c.dist, dead ? c.end / 6 : 0);
        if (!seen.insert(key).second) continue;
        next.push_back(c);
        ++taken;
      }
    };
    take(false, (_opt.beam + 1) / 2);
    take(true, _opt.beam / 2);
    take(false, _opt.beam - static_cast<int>(next.size()));
    if (next.empty()) break;
    std::sort(next.begin(), next.end(), [](const Node& a, const Node& b) { return a.Better(b); });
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
  if (best.outcome != RunResult::Outcome::Win) {
    // The furthest attempt, as a script to replay with --trace when designing.
    log("  furthest attempt:\n" + ScriptOf(best.toggles).ToText());
    return result;
  }
  return Polish(best.toggles);
}

LevelSolver::Result LevelSolver::Polish(const std::vector<std::int64_t>& found) {
  Result result;
  _winBy = 0;
  if (!Wins(found)) {
    result.plays = _plays;
    return result;
  }
  // A moved press that wins only much later than the found route has stalled on the way: a run is given
  // two seconds beyond the route's own win, not the level's whole time limit.
  RunResult route = LevelRun::Play(_number, ScriptOf(found), LevelRun::Options{});
  ++_plays;
  _winBy = route.frame + 120;
  // A trailing "up" after the win changes nothing; the win frame is the last thing that matters.
  result.won = true;
  result.toggles = found;
  // Centring one press can widen its neighbours' windows: a second pass settles them.
  Centre(result.toggles, 30);
  if (_opt.log) _opt.log("  settled:");
  result.window = Centre(result.toggles, 30);
  // Centring moves presses within winning windows; the win frame is that of the final recording.
  RunResult final = LevelRun::Play(_number, ScriptOf(result.toggles), LevelRun::Options{});
  ++_plays;
  if (final.outcome != RunResult::Outcome::Win) {
    result.toggles = found;
    final = LevelRun::Play(_number, ScriptOf(result.toggles), LevelRun::Options{});
  }
  result.frame = final.frame;
  result.script = ScriptOf(result.toggles);
  result.plays = _plays;
  return result;
}

bool LevelSolver::Wins(const std::vector<std::int64_t>& toggles) {
  for (std::size_t i = 0; i < toggles.size(); ++i)
    if (toggles[i] < _firstFrame || (i > 0 && toggles[i] <= toggles[i - 1])) return false;
  ++_plays;
  LevelRun::Options o;
  o.maxFrames = _winBy;
  RunResult r = LevelRun::Play(_number, ScriptOf(toggles), o);
  return r.outcome == RunResult::Outcome::Win && r.deaths == 0;
}

int LevelSolver::Centre(std::vector<std::int64_t>& toggles, int maxShift) {
  int narrowest = 2 * maxShift + 1;
  for (std::size_t i = 0; i < toggles.size(); ++i) {
    // Every shift in reach is tried: winning frames need not touch the found one (a later re-press can win
    // where a slightly later one does not). The toggle moves to the middle of the longest winning run.
    const std::int64_t at = toggles[i];
    int bestFrom = 0, bestLen = 0, runFrom = 0, runLen = 0;
    bool bestOpen = false, runOpen = false;
    for (int s = -maxShift; s <= maxShift; ++s) {
      std::vector<std::int64_t> t = toggles;
      t[i] = at + s;
      bool bounded = t[i] < _firstFrame || (i > 0 && t[i] <= t[i - 1]);
      bool win = s == 0 || (!bounded && Wins(t));
      if (bounded) {
        runLen = 0;
        runOpen = true;  // the run that follows starts at the earliest frame a press can have
        continue;
      }
      if (!win) {
        runLen = 0;
        runOpen = false;
        continue;
      }
      if (runLen == 0) runFrom = s;
      ++runLen;
      if (runLen > bestLen || (s >= 0 && runFrom <= 0 && runLen == bestLen)) {
        bestFrom = runFrom;
        bestLen = runLen;
        bestOpen = runOpen;
      }
    }
    if (bestLen == 0) continue;
    // "Press any time before frame N" asks for no timing: such a window counts as fully open, but only when
    // it is long. A press that must come in the first frames after the character is released, or a release
    // that must follow its press within a few frames, is as narrow as its run: no finger is that quick.
    bool longOpen = bestOpen && bestLen > maxShift;
    int width = longOpen ? 2 * maxShift + 1 : bestLen;
    bool inRun = bestFrom <= 0 && 0 < bestFrom + bestLen;
    if (!(longOpen && inRun)) toggles[i] = at + bestFrom + bestLen / 2;
    narrowest = std::min(narrowest, width);
    if (_opt.log) {
      char line[160];
      std::snprintf(line, sizeof line, "  %-4s #%zu at %lld: wins from %lld to %lld (window %d%s)", i % 2 ? "up" : "down",
                    i, static_cast<long long>(toggles[i]), static_cast<long long>(at + bestFrom),
                    static_cast<long long>(at + bestFrom + bestLen - 1), width, longOpen ? ", open" : "");
      _opt.log(line);
    }
  }
  return narrowest;
}

}  // namespace umb
