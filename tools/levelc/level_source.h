#pragma once
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/math_types.h"
#include "play/play_tuning.h"

namespace umb {

/// A mistake in a level source, with the line it was found on (1-based; 0 when it concerns the whole file).
struct LevelSourceError : std::runtime_error {
  int line;
  LevelSourceError(int line_, const std::string& message) : std::runtime_error(message), line(line_) {}
};

/// One legend line: `<letter>: <kind> key=value ...`.
struct LegendEntry {
  char letter = 0;
  std::string kind;
  std::map<std::string, std::string> props;
  int line = 0;
};

struct DecorationSource {
  int index = 0;
  Vec2 cell;
  float scale = 1;
  float rot = 0;
};

/// The readable form of a built-in level, as written in assets/levels/LevelNNN.lvl.
struct LevelSource {
  std::string intent;
  /// The view of a built-in level (half height, follow smoothing), chosen so that running at top speed the player
  /// sees at least kLookAheadSeconds of the way ahead (see LookAhead).
  float camera = PlayerTuning::CameraSize;
  float smooth = PlayerTuning::CameraSmoothTime;
  Vec2 offset;
  float gravity = 0;
  bool killLeft = false, killRight = false, killTop = false, killBottom = false;
  int bg = 0;
  std::vector<DecorationSource> decorations;
  std::optional<Vec2> light;
  bool culling = true;
  float limit = 60;
  /// Cells the solver should pass through in order before the goal (its progress measure); the game ignores it.
  std::vector<Vec2> route;
  /// The level-start pan's points in cells (as decorations: 0,0 is the grid's lower left corner), first to last;
  /// empty: from the goal to the start.
  std::vector<Vec2> pan;
  /// Grid lines as written (first = top row); `gridLine` is the file line of the first one.
  std::vector<std::string> grid;
  int gridLine = 0;
  std::map<char, LegendEntry> legend;

  /// Parses the text; throws LevelSourceError.
  static LevelSource Parse(const std::string& text);

  /// Seconds of running at top speed that the view must show ahead of the character, either way.
  static constexpr float kLookAheadSeconds = 0.5f;
  /// What the view shows ahead of a character at top speed, in seconds, in the worse of the two directions: half
  /// the view's width, less the follow's lag (top speed × smoothing) and the offset toward the other side.
  float LookAhead() const;
};

/// Characters the grid understands without a legend line.
bool IsBuiltInGridChar(char c);

}  // namespace umb
