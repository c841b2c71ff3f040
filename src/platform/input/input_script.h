#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/math_types.h"
#include "platform/input/key_code.h"

namespace umb {

/// Input recorded by frame number (Time::frameCount(); the first frame is 1), fed through the same path as
/// live input. Text form, one action a line, "#" starts a comment:
///   <frame> down [x y]     finger down (at the last finger position, else the screen centre)
///   <frame> up             finger up
///   <frame> move <x> <y>   finger (or, when up, the resting pointer) moves
///   <frame> click <x> <y>  down this frame, up the next
///   <frame> key <NAME>     key pressed this frame, released the next (names as KeyCodeFromName); a chord
///                          "LCTRL+C" presses its keys together
///   <frame> back           the back key
///   <frame> wheel <dy>     the mouse wheel turns (dy > 0 away from the user)
///   <frame> bdown <b>      a secondary mouse button goes down (1 right, 2 middle); <frame> bup <b> releases it
class InputScript {
 public:
  enum class Kind { Down, Up, Move, KeyPress, KeyRelease, Back, Wheel, ButtonDown, ButtonUp };
  struct Action {
    Kind kind;
    std::optional<Vec2> position;
    KeyCode key = KeyCode::None;
  };

  /// Parses the text form; throws std::runtime_error naming the line of the first error.
  static InputScript Parse(const std::string& text);
  /// Reads and parses a file; throws std::runtime_error when it cannot be read or parsed.
  static InputScript Load(const std::string& path);

  void AddDown(std::int64_t frame, std::optional<Vec2> position = std::nullopt);
  void AddUp(std::int64_t frame);
  void AddMove(std::int64_t frame, Vec2 position);
  void AddClick(std::int64_t frame, Vec2 position);
  void AddKey(std::int64_t frame, KeyCode key);
  void AddBack(std::int64_t frame);
  void AddWheel(std::int64_t frame, float dy);
  void AddButton(std::int64_t frame, int button, bool down);

  /// The actions of one frame, in the order they were added.
  const std::vector<Action>& ActionsAt(std::int64_t frame) const;
  /// The last frame with an action (0 when empty).
  std::int64_t lastFrame() const;
  bool empty() const { return _frames.empty(); }
  /// The text form (round-trips through Parse).
  std::string ToText() const;

 private:
  void Add(std::int64_t frame, Action action);
  std::map<std::int64_t, std::vector<Action>> _frames;
};

}  // namespace umb
