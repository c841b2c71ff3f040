/*
 * Compiles a parsed level source into the JSON form of a level. The grid is first split into wall
 * words and a list of placed things; each thing then becomes a map object or an extra according to
 * its kind, and scenery, setting and camera pan are added around them. The order of the steps
 * matters: the check for start and goal must precede the pan, which relies on both, and sensor
 * arms can be resolved only when every extra has its index. Positions and paths are written in
 * cells and scaled by kCellSize on the way out. Bad input throws LevelSourceError, so no
 * half-built level is returned.
 */
#include "tools/levelc/level_compiler.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>

#include "level/tile_data.h"

namespace umb {

namespace {

using Props = std::map<std::string, std::string>;

/// A placed thing before it is sorted into the map object or the extras.
struct Placed {
  // Selects the allowed properties and, in Compile, whether the thing becomes a map object or an
  // extra.
  std::string kind;
  Props props;
  // Grid cell, with y = 0 at the bottom row.
  int x = 0, y = 0;
  int rot = 0;
  bool flipX = false, flipY = false;
  // Line named in errors: the legend line for a legend letter, the grid row for a built-in
  // character.
  int line = 0;
  // The grid character it came from; sensor arms find their waypoints by it.
  char letter = 0;
};

// A kind listed here goes into the map object, any other into the extras. A new kind must stand
// here or in kExtraKinds, or FromLegend refuses it.
const std::map<std::string, ObjectType>& MapKinds() {
  static const std::map<std::string, ObjectType> k = {
      {"spike", ObjectType::Spike},       {"enemy", ObjectType::RectEnemy},
      {"start", ObjectType::Start},       {"goal", ObjectType::Goal},
      {"checkpoint", ObjectType::Checkpoint0}, {"jumper", ObjectType::Jumper},
      {"button", ObjectType::GravityButon0},   {"key", ObjectType::Key},
      {"door", ObjectType::Door},         {"teleport", ObjectType::Teleport},
      {"marker", ObjectType::GravityChanger},  {"platform", ObjectType::Moving0},
      {"spiketrap", ObjectType::SpikeTrap},
  };
  return k;
}

const std::set<std::string> kExtraKinds = {"guide",     "sensor",   "waypoint", "spinner", "orbiter",
                                           "breakable", "exploder", "group",    "pulse"};
// Kinds that take the movement properties. Each one is also in MapKinds, because only MapObjectOf
// calls MoveOf; an extra listed here would accept these properties and ignore them.
const std::set<std::string> kMovable = {"platform", "spiketrap", "spike", "enemy", "jumper",
                                        "button",   "key",       "door",  "teleport"};
const std::set<std::string> kCommonProps = {"rot", "flip", "scale"};
// Any one of these on a thing makes MoveOf demand a path, except on a spiketrap, which has a
// default path.
const std::set<std::string> kMoveProps = {"path", "speed", "wait", "delay", "loop", "ease", "start", "trigger", "zone"};

// FromLegend checks each property name against this set, so a property read further down must be
// listed here for its kind or no source can set it. A kind without a line of its own, such as
// breakable, takes only the common ones.
std::set<std::string> AllowedProps(const std::string& kind) {
  std::set<std::string> p = kCommonProps;
  if (kMovable.count(kind)) p.insert(kMoveProps.begin(), kMoveProps.end());
  if (kind == "spike" || kind == "enemy" || kind == "platform") p.insert("spin");
  if (kind == "platform") p.insert("activator");
  if (kind == "guide") p.insert({"area", "lift"});
  if (kind == "sensor") p.insert({"area", "arms"});
  if (kind == "waypoint") p.insert({"points", "speed", "wait", "delay", "loopmode", "sensor", "deadly", "mode"});
  if (kind == "group") p.insert({"blades", "speed"});
  if (kind == "pulse") p.insert({"size", "time"});
  if (kind == "spinner") p.insert("speed");
  if (kind == "orbiter") p.insert({"radius", "speed"});
  return p;
}

// strtof stops at the first character it cannot use, so "2x" leaves `end` on the x and is refused.
// The empty string needs its own test, because there `end` already points at the terminator.
float Num(const std::string& s, int line, const std::string& what) {
  char* end = nullptr;
  float v = std::strtof(s.c_str(), &end);
  if (s.empty() || *end != '\0') throw LevelSourceError(line, what + ": \"" + s + "\" is not a number");
  return v;
}

// Empty text gives no parts and a separator at the very end adds none, but one in the middle does:
// "1,2," gives two parts, "1,,2" gives three.
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string cur;
  std::istringstream in(s);
  while (std::getline(in, cur, sep)) out.push_back(cur);
  return out;
}

// Never returns an empty list, so callers may read the first value unchecked.
std::vector<float> Numbers(const std::string& s, int line, const std::string& what) {
  std::vector<float> out;
  for (const auto& p : Split(s, ';')) out.push_back(Num(p, line, what));
  if (out.empty()) throw LevelSourceError(line, what + ": no value");
  return out;
}

// "0,0;3,0" gives two vectors, still in cells; the callers scale them.
std::vector<Vec2> Points(const std::string& s, int line, const std::string& what) {
  std::vector<Vec2> out;
  for (const auto& p : Split(s, ';')) {
    auto xy = Split(p, ',');
    if (xy.size() != 2) throw LevelSourceError(line, what + ": \"" + p + "\" is not X,Y");
    out.push_back({Num(xy[0], line, what), Num(xy[1], line, what)});
  }
  if (out.empty()) throw LevelSourceError(line, what + ": no point");
  return out;
}

// Throws unless there are exactly `n` numbers, so callers index the result without a check.
std::vector<float> Tuple(const std::string& s, std::size_t n, int line, const std::string& what) {
  auto parts = Split(s, ',');
  if (parts.size() != n) throw LevelSourceError(line, what + ": expected " + std::to_string(n) + " numbers");
  std::vector<float> out;
  for (const auto& p : parts) out.push_back(Num(p, line, what));
  return out;
}

// The default stands in only for an absent key; a key written with an empty value fails in Num.
float Get(const Props& p, const std::string& k, float def, int line) {
  auto it = p.find(k);
  return it == p.end() ? def : Num(it->second, line, k);
}

// An absent key means false, but a misspelt value such as "yes" throws instead of counting as
// false.
bool Flag(const Props& p, const std::string& k, int line) {
  auto it = p.find(k);
  if (it == p.end()) return false;
  if (it->second == "1" || it->second == "on") return true;
  if (it->second == "0" || it->second == "off") return false;
  throw LevelSourceError(line, k + ": 1 or 0");
}

/// Value of element i of a per-element list: one value serves all elements.
float Nth(const std::vector<float>& v, std::size_t i) { return v.size() == 1 ? v[0] : v[i]; }

// Counter-clockwise with y upwards. Rounding to thousandths removes the noise of sin and cos, so
// {0, -1} turned by 90 gives {1, 0} and not a tiny y.
Vec2 Rotate(Vec2 v, float degrees) {
  float a = degrees * 3.14159265f / 180.0f;
  float x = v.x * std::cos(a) - v.y * std::sin(a), y = v.x * std::sin(a) + v.y * std::cos(a);
  return {std::round(x * 1000) / 1000, std::round(y * 1000) / 1000};
}

// Cell (0, 0) spans 0 to kCellSize on both axes, so its centre lies half a cell in.
Vec2 CellCentre(int x, int y) { return {(x + 0.5f) * kCellSize, (y + 0.5f) * kCellSize}; }

// These characters have no legend line and so no properties; their rotation or flip is part of the
// character itself.
Placed BuiltIn(char c, int x, int y, int line) {
  Placed p;
  p.x = x;
  p.y = y;
  p.line = line;
  p.letter = c;
  switch (c) {
    case 'S': p.kind = "start"; break;
    case 's': p.kind = "start"; p.flipX = true; break;
    case 'Z': p.kind = "start"; p.flipY = true; break;
    case 'z': p.kind = "start"; p.flipX = p.flipY = true; break;
    case 'G': p.kind = "goal"; break;
    case '^': p.kind = "spike"; break;
    case 'v': p.kind = "spike"; p.rot = 180; break;
    case '<': p.kind = "spike"; p.rot = 90; break;
    case '>': p.kind = "spike"; p.rot = 270; break;
    case 'X': p.kind = "enemy"; break;
    case 'C': p.kind = "checkpoint"; break;
    case 'c': p.kind = "checkpoint"; p.flipX = true; break;
    case 'J': p.kind = "jumper"; break;
    case 'j': p.kind = "jumper"; p.flipY = true; break;
    case 'B': p.kind = "button"; break;
    case 'b': p.kind = "button"; p.rot = 180; break;
    case 'K': p.kind = "key"; break;
    case 'D': p.kind = "door"; break;
    case 'T': p.kind = "teleport"; break;
    case 'O': p.kind = "marker"; break;
    case 'M': p.kind = "spiketrap"; break;
    // LevelSource::Parse already refuses such characters, so this catches a source that was filled
    // in some other way.
    default: throw LevelSourceError(line, std::string("grid: unknown character '") + c + "'");
  }
  return p;
}

// Written properties replace what the character set before. The rotation is cut to whole degrees
// (45.7 becomes 45), and flip sets both axes at once, so flip=x also clears flipY.
void ApplyCommon(Placed& p) {
  if (auto it = p.props.find("rot"); it != p.props.end()) p.rot = static_cast<int>(Num(it->second, p.line, "rot"));
  if (auto it = p.props.find("flip"); it != p.props.end()) {
    const std::string& f = it->second;
    if (f != "x" && f != "y" && f != "xy") throw LevelSourceError(p.line, "flip: x, y or xy");
    p.flipX = f.find('x') != std::string::npos;
    p.flipY = f.find('y') != std::string::npos;
  }
}

// A flip is expressed as a negative sign: scale=2,1 with flip=x gives {-2, 1}. A scale already
// written as negative turns positive when flipped.
Vec2 ScaleOf(const Placed& p) {
  Vec2 s{1, 1};
  if (auto it = p.props.find("scale"); it != p.props.end()) {
    auto v = Tuple(it->second, 2, p.line, "scale");
    s = {v[0], v[1]};
  }
  return {p.flipX ? -s.x : s.x, p.flipY ? -s.y : s.y};
}

// Returns nullopt for a thing without movement properties, which MapObjectOf turns into canMove =
// false. A spiketrap gets a movement even with no properties at all.
std::optional<MoveEntry> MoveOf(const Placed& p) {
  const Props& pr = p.props;
  bool any = false;
  for (const auto& k : kMoveProps)
    if (pr.count(k)) any = true;
  if (!any && p.kind != "spiketrap") return std::nullopt;
  if (!pr.count("path") && p.kind != "spiketrap")
    throw LevelSourceError(p.line, "movement needs a path=");
  // The default trap path has two elements: its own place, and one cell along its turned downward
  // direction. With rot=0 that is {0, 0} and {0, -1}, with rot=180 {0, 0} and {0, 1}.
  std::vector<Vec2> path = pr.count("path") ? Points(pr.at("path"), p.line, "path")
                                            : std::vector<Vec2>{{0, 0}, Rotate({0, -1}, static_cast<float>(p.rot))};
  std::vector<float> speed = pr.count("speed") ? Numbers(pr.at("speed"), p.line, "speed") : std::vector<float>{2};
  // The half second applies only to a trap on its default path; once a path is written, the wait
  // defaults to 0 as for the other kinds.
  std::vector<float> wait = pr.count("wait") ? Numbers(pr.at("wait"), p.line, "wait")
                                             : std::vector<float>{p.kind == "spiketrap" && !pr.count("path") ? 0.5f : 0};
  // Nth indexes by path element without a bounds check, so this check and the next one must come
  // before the loop below.
  if (speed.size() != 1 && speed.size() != path.size())
    throw LevelSourceError(p.line, "speed: one value, or one per path element");
  if (wait.size() != 1 && wait.size() != path.size())
    throw LevelSourceError(p.line, "wait: one value, or one per path element");
  MoveEntry m;
  // Must be read before the elements are built, because it decides the unit of their speed.
  m.ease = Flag(pr, "ease", p.line);
  static const std::map<std::string, int> kLoops = {{"pingpong", 0}, {"loop", 1}, {"once", 2}, {"stop", 3}};
  if (pr.count("loop")) {
    auto it = kLoops.find(pr.at("loop"));
    if (it == kLoops.end()) throw LevelSourceError(p.line, "loop: pingpong, loop, once or stop");
    m.loop = it->second;
  }
  // Counts path elements from 0: a path of three accepts 0, 1 and 2.
  int start = static_cast<int>(Get(pr, "start", 0, p.line));
  if (start < 0 || start >= static_cast<int>(path.size())) throw LevelSourceError(p.line, "start: outside the path");
  m.index = start;
  m.delay = Get(pr, "delay", 0, p.line);
  std::vector<MovePathEntry> elements;
  for (std::size_t i = 0; i < path.size(); ++i) {
    MovePathEntry e;
    // The thing's own cell is not added, so path=0,0;3,0 stores x values of 0 and 3 * kCellSize
    // wherever the thing stands.
    e.Position = {path[i].x * kCellSize, path[i].y * kCellSize, 0};
    float v = Nth(speed, i);
    if (v <= 0) throw LevelSourceError(p.line, "speed: must be positive");
    // Without easing the speed is in cells and is scaled like the path; with easing the written
    // number passes through unscaled.
    e.Speed = m.ease ? v : v * kCellSize;
    e.Delay = Nth(wait, i);
    elements.push_back(e);
  }
  m.path = elements;
  static const std::map<std::string, int> kTriggers = {{"auto", 0}, {"camera", 1}, {"touch", 2}, {"zone", 3}};
  if (pr.count("trigger")) {
    auto it = kTriggers.find(pr.at("trigger"));
    if (it == kTriggers.end()) throw LevelSourceError(p.line, "trigger: auto, camera, touch or zone");
    m.trigger = it->second;
  }
  if (pr.count("zone") && m.trigger != 3) throw LevelSourceError(p.line, "zone: only with trigger=zone");
  // The first two zone numbers are an offset in cells from the centre of the thing's cell and
  // become a world position; the last two are stored as written. The default -1,0,1,1 therefore
  // starts from a point one cell to the left.
  if (m.trigger == 3) {
    std::vector<float> z = pr.count("zone") ? Tuple(pr.at("zone"), 4, p.line, "zone") : std::vector<float>{-1, 0, 1, 1};
    Vec2 c = CellCentre(p.x, p.y);
    m.triggerInfo = std::array<float, 4>{c.x + z[0] * kCellSize, c.y + z[1] * kCellSize, z[2], z[3]};
  }
  return m;
}

OrderedJson Pair(Vec2 v) { return OrderedJson::array({v.x, v.y}); }

/// What the grid holds: wall tile words by cell, and everything else in reading order.
struct Grid {
  // Keyed by {x, y}; one word per cell, later written as hex by WallTilemap.
  std::map<std::pair<int, int>, std::uint32_t> walls;
  std::vector<Placed> placed;
  int cols = 0, rows = 0;
};

// One legend letter's thing at a cell; its walls go straight into `grid`, and false says so.
bool FromLegend(const LevelSource& src, char c, int x, int y, int line, Grid& grid, Placed& p) {
  auto it = src.legend.find(c);
  if (it == src.legend.end()) throw LevelSourceError(line, std::string("grid: letter '") + c + "' has no legend line");
  const LegendEntry& e = it->second;
  p.kind = e.kind;
  p.props = e.props;
  p.line = e.line;
  p.letter = c;
  p.x = x;
  p.y = y;
  if (e.kind == "wall0" || e.kind == "wall1" || e.kind == "wall2") {
    ApplyCommon(p);
    // The fifth character of the kind is its digit, so "wall2" passes 2; the comparison above
    // guarantees that it is there.
    grid.walls[{x, y}] = TileData::FromWall(e.kind[4] - '0', p.flipX, p.flipY, p.rot).ToWord();
    return false;
  }
  if (!MapKinds().count(e.kind) && !kExtraKinds.count(e.kind))
    throw LevelSourceError(e.line, "unknown kind \"" + e.kind + "\"");
  // Built-in characters need no such check, since they carry no properties.
  std::set<std::string> allowed = AllowedProps(e.kind);
  for (const auto& [k, v] : e.props)
    if (!allowed.count(k)) throw LevelSourceError(e.line, "kind \"" + e.kind + "\" has no property \"" + k + "\"");
  return true;
}

// Reads the grid bottom row first (y grows upwards); every legend letter must be used.
Grid ReadGrid(const LevelSource& src) {
  Grid grid;
  grid.rows = static_cast<int>(src.grid.size());
  // Rows may differ in length; the longest sets the width, and the missing cells of a shorter one
  // stay empty.
  for (const auto& g : src.grid) grid.cols = std::max(grid.cols, static_cast<int>(g.size()));
  std::set<char> usedLetters;
  // Text rows are visited from the top down and left to right, which fixes the order of the
  // objects and extras and so the indices that activators and arms refer to.
  for (int i = 0; i < grid.rows; ++i) {
    const std::string& row = src.grid[i];
    // With three rows, i = 0 becomes y = 2 and the last text row y = 0, while the source line
    // counts up with i.
    int y = grid.rows - 1 - i, line = src.gridLine + i;
    for (int x = 0; x < static_cast<int>(row.size()); ++x) {
      char c = row[x];
      if (c == '.' || c == ' ') continue;
      if (c == '#' || c == '=' || c == '~') {
        grid.walls[{x, y}] = TileData::FromWall(c == '#' ? 0 : c == '=' ? 1 : 2, false, false, 0).ToWord();
        continue;
      }
      Placed p;
      // The lower-case built-ins, such as 's' and 'v', are left to BuiltIn; the remaining letters
      // need a legend line.
      if (c >= 'a' && c <= 'z' && !IsBuiltInGridChar(c)) {
        // Marked before FromLegend runs, so a letter that stands for a wall counts as used too.
        usedLetters.insert(c);
        if (!FromLegend(src, c, x, y, line, grid, p)) continue;
      } else {
        p = BuiltIn(c, x, y, line);
      }
      ApplyCommon(p);
      grid.placed.push_back(p);
    }
  }
  for (const auto& [letter, e] : src.legend)
    if (!usedLetters.count(letter))
      throw LevelSourceError(e.line, std::string("letter '") + letter + "' is not in the grid");
  return grid;
}

// PanOf dereferences a start and a goal without testing them, so this has to pass first. Several
// goals are allowed.
void CheckStartAndGoal(const LevelSource& src, const std::vector<Placed>& placed) {
  int starts = 0, goals = 0;
  for (const auto& p : placed) {
    starts += p.kind == "start";
    goals += p.kind == "goal";
  }
  if (starts != 1)
    throw LevelSourceError(src.gridLine, "the grid needs exactly one start (has " + std::to_string(starts) + ")");
  if (goals < 1) throw LevelSourceError(src.gridLine, "the grid needs a goal");
}

// `activator`: the object starts moving when the player runs into it.
ObjectEntry MapObjectOf(const Placed& p, ObjectType type, bool& activator) {
  ObjectEntry o;
  o.type = static_cast<int>(type);
  o.index = 0;
  o.scale = ScaleOf(p);
  o.rot = p.rot;
  o.tile = {p.x, p.y};
  // Packs the cell into one number: x = 3, y = 7 gives 30007. Two cells get different values as
  // long as y stays below 10000; the cast comes first so that the product is computed in 64 bits.
  o.tid = static_cast<std::int64_t>(p.x) * 10000 + p.y;
  o.size = {1, 1};
  o.autoRot = Flag(p.props, "spin", p.line);
  activator = Flag(p.props, "activator", p.line);
  o.move = MoveOf(p);
  o.canMove = o.move.has_value();
  return o;
}

// Writes the fields that only a waypoint has. sensor=1 goes only with the plain mode, and separate
// waits only with "ad".
void AddWaypointFields(const Placed& p, OrderedJson& e) {
  const Props& pr = p.props;
  if (!pr.count("points")) throw LevelSourceError(p.line, "waypoint: needs points=");
  OrderedJson pts = OrderedJson::array();
  // The waypoint's own place is put in front as the first point, so points=3,0 yields two points
  // and a list of waits in "ad" mode then needs two values.
  pts.push_back(Pair({0, 0}));
  for (Vec2 v : Points(pr.at("points"), p.line, "points")) pts.push_back(Pair({v.x * kCellSize, v.y * kCellSize}));
  e["points"] = pts;
  e["speed"] = Get(pr, "speed", 2, p.line) * kCellSize;
  std::vector<float> waits = pr.count("wait") ? Numbers(pr.at("wait"), p.line, "wait") : std::vector<float>{0};
  static const std::set<std::string> kMovers = {"plain", "ad", "reset"};
  std::string mover = pr.count("mode") ? pr.at("mode") : "plain";
  if (!kMovers.count(mover)) throw LevelSourceError(p.line, "mode: plain, ad or reset");
  if (mover != "plain" && Flag(pr, "sensor", p.line)) throw LevelSourceError(p.line, "mode: not with sensor=1");
  // Only the "ad" mover waits differently at each point; the others take one wait for all.
  if (waits.size() != 1 && (mover != "ad" || waits.size() != pts.size()))
    throw LevelSourceError(p.line, "wait: one value, or (mode=ad) one per point including the start");
  e["mode"] = mover;
  // `wait` holds the first value and `waits` the whole list: wait=1;2 in "ad" mode writes 1 and
  // [1, 2].
  e["wait"] = waits[0];
  e["waits"] = waits;
  e["delay"] = Get(pr, "delay", 0, p.line);
  static const std::map<std::string, int> kModes = {{"none", 0}, {"circle", 1}, {"reverse", 2}};
  // The loop mode is stored as its number; without the property it is reverse, so 2.
  std::string mode = pr.count("loopmode") ? pr.at("loopmode") : "reverse";
  if (!kModes.count(mode)) throw LevelSourceError(p.line, "loopmode: reverse, circle or none");
  e["loopmode"] = kModes.at(mode);
  e["sensor"] = Flag(pr, "sensor", p.line);
  e["deadly"] = Flag(pr, "deadly", p.line);
}

// A template-only thing; "line" and "letter" stay on it until the sensors' arms are resolved.
OrderedJson ExtraOf(const Placed& p) {
  OrderedJson e = OrderedJson::object();
  e["kind"] = p.kind;
  e["pos"] = Pair(CellCentre(p.x, p.y));
  e["rot"] = p.rot;
  e["scale"] = Pair(ScaleOf(p));
  const Props& pr = p.props;
  if (p.kind == "guide") {
    auto a = pr.count("area") ? Tuple(pr.at("area"), 2, p.line, "area") : std::vector<float>{4, 4};
    e["area"] = Pair({a[0] * kCellSize, a[1] * kCellSize});
    e["lift"] = Get(pr, "lift", 1.5f, p.line) * kCellSize;
  } else if (p.kind == "sensor") {
    auto a = pr.count("area") ? Tuple(pr.at("area"), 2, p.line, "area") : std::vector<float>{2, 2};
    e["area"] = Pair({a[0] * kCellSize, a[1] * kCellSize});
    if (!pr.count("arms")) throw LevelSourceError(p.line, "sensor: needs arms=LETTERS");
    // Still letters at this point, because a waypoint further on in the grid has no index yet;
    // ResolveSensorArms replaces them.
    e["arms"] = pr.at("arms");
  } else if (p.kind == "waypoint") {
    AddWaypointFields(p, e);
  } else if (p.kind == "group") {
    if (!pr.count("blades")) throw LevelSourceError(p.line, "group: needs blades=X,Y;...");
    OrderedJson blades = OrderedJson::array();
    for (Vec2 v : Points(pr.at("blades"), p.line, "blades")) blades.push_back(Pair({v.x * kCellSize, v.y * kCellSize}));
    e["blades"] = blades;
    e["speed"] = Get(pr, "speed", 90, p.line);
  } else if (p.kind == "pulse") {
    float size = Get(pr, "size", 2, p.line), time = Get(pr, "time", 1, p.line);
    if (size <= 0 || time <= 0) throw LevelSourceError(p.line, "pulse: size and time must be positive");
    e["size"] = size;
    e["time"] = time;
  } else if (p.kind == "spinner") {
    e["speed"] = Get(pr, "speed", 120, p.line);
  } else if (p.kind == "orbiter") {
    // The radius is in cells and gets scaled, but the speed below is stored as written, as it is
    // for group and spinner.
    e["radius"] = Get(pr, "radius", 2, p.line) * kCellSize;
    e["speed"] = Get(pr, "speed", -65, p.line);
  }
  e["line"] = p.line;
  e["letter"] = std::string(1, p.letter);
  return e;
}

// A sensor's arms name waypoints by letter; once every extra has its index they become indices.
void ResolveSensorArms(OrderedJson& extras) {
  for (auto& e : extras) {
    if (e["kind"] != "sensor") continue;
    OrderedJson arms = OrderedJson::array();
    int line = e["line"].get<int>();
    for (char c : e["arms"].get<std::string>()) {
      bool found = false;
      // Runs over all extras without stopping at the first match, so a letter placed more than
      // once arms every copy: with 'a' at extras 2 and 5, arms=a becomes [2, 5].
      for (int i = 0; i < static_cast<int>(extras.size()); ++i) {
        if (extras[i]["letter"].get<std::string>() != std::string(1, c)) continue;
        // The kind is tested first, since only waypoints carry the "sensor" field read after it.
        if (extras[i]["kind"] != "waypoint" || !extras[i]["sensor"].get<bool>())
          throw LevelSourceError(line, std::string("arms: '") + c + "' is not a waypoint with sensor=1");
        arms.push_back(i);
        found = true;
      }
      if (!found) throw LevelSourceError(line, std::string("arms: no waypoint '") + c + "' in the grid");
    }
    e["arms"] = arms;
  }
  // A separate pass, because each sensor searches the letters of all extras; erasing them in the
  // loop above would hide waypoints from later sensors.
  for (auto& e : extras) {
    e.erase("line");
    e.erase("letter");
  }
}

// The walls as one tilemap over their bounding box ("_" for an empty cell); an empty one without walls.
TileMapEntry WallTilemap(const std::map<std::pair<int, int>, std::uint32_t>& walls) {
  TileMapEntry tm;
  if (walls.empty()) {
    // An upper bound below the lower one describes a box with no cells, matching the empty data.
    tm.x0 = 0, tm.x1 = -1, tm.y0 = 0, tm.y1 = -1;
    return tm;
  }
  int x0 = INT_MAX, x1 = INT_MIN, y0 = INT_MAX, y1 = INT_MIN;
  for (const auto& [xy, w] : walls) {
    x0 = std::min(x0, xy.first);
    x1 = std::max(x1, xy.first);
    y0 = std::min(y0, xy.second);
    y1 = std::max(y1, xy.second);
  }
  tm.x0 = x0;
  tm.x1 = x1;
  tm.y0 = y0;
  tm.y1 = y1;
  // Cells are written row by row from the lowest y upwards, each row from left to right; a reader
  // must follow the same order, as the data holds no coordinates.
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      auto it = walls.find({x, y});
      if (it == walls.end()) {
        tm.data += '_';
      } else {
        // Eight digits and the terminator. The zero padding gives every wall the same length, so
        // no separator is needed: a word of 1 followed by a gap appends "00000001_".
        char buf[9];
        std::snprintf(buf, sizeof buf, "%08X", it->second);
        tm.data += buf;
      }
    }
  return tm;
}

// Positions here are plain coordinates with no half cell added: a decoration at 2,3 sits on the
// corner of that cell, and 2.5,3.5 is its centre. The light stays unset when the source names
// none.
void AddScenery(const LevelSource& src, MapDocument& doc) {
  doc.bg = src.bg;
  for (const auto& d : src.decorations) {
    DecorationEntry de;
    de.index = d.index;
    de.scale = {d.scale, d.scale};
    de.pos = {d.cell.x * kCellSize, d.cell.y * kCellSize};
    de.rot = d.rot;
    doc.subBackgrounds.push_back(de);
  }
  if (src.light) doc.light = Vec2{src.light->x * kCellSize, src.light->y * kCellSize};
}

// The values are copied as written; unlike positions in the grid, camera and offset are not
// multiplied by kCellSize.
OrderedJson SettingOf(const LevelSource& src) {
  OrderedJson s = OrderedJson::object();
  s["camera"] = src.camera;
  s["smooth"] = src.smooth;
  s["offset"] = Pair(src.offset);
  s["gravity"] = src.gravity;
  s["kill"] = OrderedJson::array({src.killLeft, src.killRight, src.killTop, src.killBottom});
  s["culling"] = src.culling;
  s["limit"] = src.limit;
  return s;
}

// Built-in levels carry their own start pan: from the goal to the start unless the source draws it, at a speed
// that keeps it within kPanSeconds (after its half second of delay), never slower than the default pan.
constexpr float kPanSeconds = 2.4f;
constexpr float kDefaultPanSpeed = 2.0f;

OrderedJson PanOf(const LevelSource& src, const std::vector<Placed>& placed, int cols, int rows) {
  std::vector<Vec2> points;
  if (!src.pan.empty()) {
    for (Vec2 c : src.pan) points.push_back(c * kCellSize);
  } else {
    const Placed* goal = nullptr;
    const Placed* start = nullptr;
    for (const auto& p : placed) {
      // With several goals the first one in reading order is kept.
      if (p.kind == "goal" && !goal) goal = &p;
      if (p.kind == "start") start = &p;
    }
    // Both pointers are set here, because CheckStartAndGoal has already refused a grid that lacks
    // either.
    points = {CellCentre(goal->x, goal->y), CellCentre(start->x, start->y)};
  }
  // The pan ends where the follow will hold the camera: the last point inside the camera's limits over the level
  // (the built-in level's bounds: two cells beside the grid, five above and below), as the pan itself clamps it.
  const float h = 2 * src.camera, w = h * PlayerTuning::ViewAspect;
  const float left = -2 * kCellSize, right = (cols + 2) * kCellSize, bottom = -5 * kCellSize, top = (rows + 5) * kCellSize;
  Vec2& last = points.back();
  // With a cell size of 1, 20 columns and a view 16 wide, the bounds are -2 to 22 and x is held
  // within 6 to 14. A view wider than the bounds is centred instead, which also keeps std::clamp
  // from getting a low limit above the high one, where its behaviour is undefined.
  last.x = w >= right - left ? (left + right) / 2 : std::clamp(last.x, left + w / 2, right - w / 2);
  last.y = h >= top - bottom ? (bottom + top) / 2 : std::clamp(last.y, bottom + h / 2, top - h / 2);
  // Measured after the last point has been moved, so the speed fits the path that is really
  // written.
  float length = 0;
  for (std::size_t i = 1; i < points.size(); ++i) length += (points[i] - points[i - 1]).Length();
  OrderedJson pts = OrderedJson::array();
  for (Vec2 v : points) pts.push_back(Pair(v));
  OrderedJson pan = OrderedJson::object();
  pan["points"] = pts;
  // A length of 12 gives 12 / 2.4 = 5; a length of 3 would give 1.25 and is raised to 2.
  pan["speed"] = std::max(kDefaultPanSpeed, length / kPanSeconds);
  return pan;
}

}  // namespace

OrderedJson LevelCompiler::Compile(const LevelSource& src, int number) {
  Grid grid = ReadGrid(src);
  CheckStartAndGoal(src, grid.placed);

  MapDocument doc;
  OrderedJson extras = OrderedJson::array();
  std::vector<int> activators;
  // Objects and extras are numbered separately, each in grid order.
  for (const auto& p : grid.placed) {
    if (auto kind = MapKinds().find(p.kind); kind != MapKinds().end()) {
      bool activator = false;
      ObjectEntry o = MapObjectOf(p, kind->second, activator);
      // The size before the push is the index this object is about to get, so the two lines must
      // keep their order.
      if (activator) activators.push_back(static_cast<int>(doc.objects.size()));
      doc.objects.push_back(o);
    } else {
      extras.push_back(ExtraOf(p));
    }
  }
  ResolveSensorArms(extras);
  // One tilemap is added even when the grid has no walls.
  doc.tilemaps.push_back(WallTilemap(grid.walls));
  AddScenery(src, doc);

  OrderedJson out = OrderedJson::object();
  out["number"] = number;
  out["intent"] = src.intent;
  out["setting"] = SettingOf(src);
  out["map"] = MapDocumentToJson(doc);
  out["pan"] = PanOf(src, grid.placed, grid.cols, grid.rows);
  out["extras"] = extras;
  out["activators"] = activators;
  out["size"] = OrderedJson::array({grid.cols, grid.rows});
  return out;
}

}  // namespace umb
