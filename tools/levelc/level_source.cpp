/*
 * Parses the text of a level into a LevelSource, one line at a time, and throws with the line
 * number at the first mistake. Parsing switches between "key: value" lines, whose comments are
 * stripped, and raw grid rows between "grid:" and "end". Settings belong before the grid and
 * legend letters after it, while "deco" may stand on either side. Checks that need the whole text,
 * such as the camera's look-ahead, run after the last line. Kinds and property names are only
 * collected here; the level compiler judges them.
 */
#include "tools/levelc/level_source.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>


namespace umb {

namespace {

// Blank text is returned as empty before substr, which would throw on a start of npos.
std::string Trim(const std::string& s) {
  std::size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return {};
  std::size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

/// A '#' that follows whitespace (or starts the line) begins a comment; in the grid '#' is a wall.
std::string StripComment(const std::string& s) {
  // "bg: 2 # dark" is cut after the 2, while "a#b" stays whole.
  for (std::size_t i = 0; i < s.size(); ++i)
    if (s[i] == '#' && (i == 0 || s[i - 1] == ' ' || s[i - 1] == '\t')) return s.substr(0, i);
  return s;
}

std::vector<std::string> Words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

// The whole word must be used up, so "3cm" is refused.
float Number(const std::string& w, int line, const std::string& what) {
  char* end = nullptr;
  float v = std::strtof(w.c_str(), &end);
  if (w.empty() || *end != '\0') throw LevelSourceError(line, what + ": \"" + w + "\" is not a number");
  return v;
}

// Has to run before a setting indexes its words, since those accesses are unchecked.
void NeedCount(const std::vector<std::string>& w, std::size_t n, int line, const std::string& key) {
  if (w.size() != n)
    throw LevelSourceError(line, key + ": expected " + std::to_string(n) + " value(s), got " + std::to_string(w.size()));
}

}  // namespace

// Covers empty cells and walls as well as things. A character added here also needs handling in
// the compiler's ReadGrid or BuiltIn, and a lower-case one must join the list Parse keeps of
// letters a legend may not define.
bool IsBuiltInGridChar(char c) {
  static const std::string kChars = ". #=~SsZzG^v<>XCcJjBbKDTOM";
  return kChars.find(c) != std::string::npos;
}

LevelSource LevelSource::Parse(const std::string& text) {
  LevelSource src;
  std::istringstream in(text);
  std::string raw;
  // cameraLine is the line blamed when the look-ahead is too short: the camera line if there is
  // one, else the first smooth line, else 0.
  int line = 0, cameraLine = 0;
  bool inGrid = false, gridDone = false;
  while (std::getline(in, raw)) {
    ++line;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    if (inGrid) {
      // Tested before the characters are checked, because e, n and d would also pass as legend
      // letters.
      if (Trim(raw) == "end") {
        inGrid = false;
        gridDone = true;
        continue;
      }
      for (char c : raw)
        if (c != ' ' && !IsBuiltInGridChar(c) && !(c >= 'a' && c <= 'z'))
          throw LevelSourceError(line, std::string("grid: unknown character '") + c + "'");
      // Stored untrimmed, since leading spaces are empty cells and trimming would shift the
      // columns. A blank line inside the grid counts as an empty row.
      src.grid.push_back(raw);
      continue;
    }
    std::string s = Trim(StripComment(raw));
    if (s.empty()) continue;
    // Only the first colon separates; later ones stay in the value.
    std::size_t colon = s.find(':');
    if (colon == std::string::npos) throw LevelSourceError(line, "expected \"key: value\", got \"" + s + "\"");
    std::string key = Trim(s.substr(0, colon));
    std::string value = Trim(s.substr(colon + 1));
    std::vector<std::string> w = Words(value);
    // A one-letter key is a legend line; longer keys are settings.
    if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'z') {
      if (!gridDone) throw LevelSourceError(line, "legend line before the grid");
      if (std::string("szcjbv").find(key[0]) != std::string::npos)
        throw LevelSourceError(line, "letter '" + key + "' is a built-in grid character");
      if (src.legend.count(key[0])) throw LevelSourceError(line, "letter '" + key + "' is defined twice");
      if (w.empty()) throw LevelSourceError(line, "letter '" + key + "' needs a kind");
      LegendEntry e;
      e.letter = key[0];
      e.kind = w[0];
      e.line = line;
      for (std::size_t i = 1; i < w.size(); ++i) {
        // Split at the first '=', so the value may hold more of them. It may not hold spaces,
        // because the line is already cut into words.
        std::size_t eq = w[i].find('=');
        if (eq == std::string::npos || eq == 0)
          throw LevelSourceError(line, "expected key=value, got \"" + w[i] + "\"");
        std::string k = w[i].substr(0, eq);
        if (e.props.count(k)) throw LevelSourceError(line, "property \"" + k + "\" given twice");
        e.props[k] = w[i].substr(eq + 1);
      }
      src.legend[e.letter] = e;
      continue;
    }
    if (gridDone && key != "deco") throw LevelSourceError(line, "setting \"" + key + "\" after the grid");
    if (key == "intent") {
      if (value.empty()) throw LevelSourceError(line, "intent: empty");
      // Takes the whole value and not its words, so the sentence keeps its spacing.
      src.intent = value;
    } else if (key == "camera") {
      cameraLine = line;
      NeedCount(w, 1, line, key);
      src.camera = Number(w[0], line, key);
      if (src.camera < 1 || src.camera > 20) throw LevelSourceError(line, "camera: must be within 1..20");
    } else if (key == "smooth") {
      if (!cameraLine) cameraLine = line;
      NeedCount(w, 1, line, key);
      src.smooth = Number(w[0], line, key);
    } else if (key == "offset") {
      NeedCount(w, 2, line, key);
      src.offset = {Number(w[0], line, key), Number(w[1], line, key)};
    } else if (key == "gravity") {
      NeedCount(w, 1, line, key);
      src.gravity = Number(w[0], line, key);
      if (src.gravity < 0) throw LevelSourceError(line, "gravity: the timer period cannot be negative");
    } else if (key == "kill") {
      // Sides add up over several kill lines, and a side that is not named keeps its default.
      for (const auto& side : w) {
        if (side == "left") src.killLeft = true;
        else if (side == "right") src.killRight = true;
        else if (side == "top") src.killTop = true;
        else if (side == "bottom") src.killBottom = true;
        else throw LevelSourceError(line, "kill: unknown side \"" + side + "\"");
      }
    } else if (key == "bg") {
      NeedCount(w, 1, line, key);
      // Cut to a whole number before the range check, so 2.7 selects 2.
      src.bg = static_cast<int>(Number(w[0], line, key));
      if (src.bg < 0 || src.bg > 5) throw LevelSourceError(line, "bg: background index must be 0..5");
    } else if (key == "deco") {
      NeedCount(w, 5, line, key);
      DecorationSource d;
      d.index = static_cast<int>(Number(w[0], line, key));
      if (d.index < 0 || d.index > 7) throw LevelSourceError(line, "deco: index must be 0..7");
      d.cell = {Number(w[1], line, key), Number(w[2], line, key)};
      d.scale = Number(w[3], line, key);
      d.rot = Number(w[4], line, key);
      src.decorations.push_back(d);
    } else if (key == "light") {
      NeedCount(w, 2, line, key);
      src.light = Vec2{Number(w[0], line, key), Number(w[1], line, key)};
    } else if (key == "culling") {
      if (value != "on" && value != "off") throw LevelSourceError(line, "culling: on or off");
      src.culling = value == "on";
    } else if (key == "limit") {
      NeedCount(w, 1, line, key);
      src.limit = Number(w[0], line, key);
      if (src.limit <= 0) throw LevelSourceError(line, "limit: must be positive");
    } else if (key == "route" || key == "pan") {
      std::vector<Vec2>& points = key == "route" ? src.route : src.pan;
      // A pan needs two points to have any length; a route may have one. Repeated lines append to
      // the same list.
      if (w.size() < (key == "pan" ? 2u : 1u)) throw LevelSourceError(line, key + ": expected X,Y cells");
      for (const auto& xy : w) {
        std::size_t comma = xy.find(',');
        if (comma == std::string::npos) throw LevelSourceError(line, key + ": \"" + xy + "\" is not X,Y");
        points.push_back({Number(xy.substr(0, comma), line, key), Number(xy.substr(comma + 1), line, key)});
      }
    } else if (key == "grid") {
      if (gridDone) throw LevelSourceError(line, "a second grid");
      if (!value.empty()) throw LevelSourceError(line, "grid: the cells start on the next line");
      inGrid = true;
      // Number of the first grid row, from which the compiler works out the line of each cell.
      src.gridLine = line + 1;
    } else {
      throw LevelSourceError(line, "unknown setting \"" + key + "\"");
    }
  }
  if (inGrid) throw LevelSourceError(line, "grid: missing \"end\"");
  if (!gridDone || src.grid.empty()) throw LevelSourceError(0, "no grid");
  if (src.intent.empty()) throw LevelSourceError(0, "no intent line");
  if (src.LookAhead() < kLookAheadSeconds) {
    char why[160];
    std::snprintf(why, sizeof why, "camera, smooth, offset: at top speed only %.2f s ahead is in view (at least %.1f)",
                  src.LookAhead(), kLookAheadSeconds);
    throw LevelSourceError(cameraLine, why);
  }
  return src;
}

// Seconds of level visible ahead of a player at top speed: half the view width, less the distance
// the camera trails behind and the offset, divided by the speed. The offset counts against the
// view whatever its sign, as the player may run either way. With half a width of 16, a speed of 8,
// smooth 0.25 and offset 2 the result is (16 - 2 - 2) / 8 = 1.5. It turns negative when the lag
// and offset exceed the half width, which Parse then refuses too.
float LevelSource::LookAhead() const {
  const float halfWidth = camera * PlayerTuning::ViewAspect;
  const float lag = PlayerTuning::MaxSpeed * smooth;
  return (halfWidth - lag - std::fabs(offset.x)) / PlayerTuning::MaxSpeed;
}

}  // namespace umb
