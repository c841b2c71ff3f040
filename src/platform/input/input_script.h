#pragma once
#include <cstdint>
#include <map>
#include <iosfwd>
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
///   <frame> text <words>   the rest of the line is typed this frame (into the focused text field, if any)
///   scene <NAME>           the lines after it count their frames from the next load of that scene (frame 1
///                          is the scene's first frame) once the block before has begun; a run of several
///                          levels in one process gives each level its own recording this way
class InputScript {
 public:
  enum class Kind { Down, Up, Move, KeyPress, KeyRelease, Back, Wheel, ButtonDown, ButtonUp, Text };
  struct Action {
    Kind kind;
    std::optional<Vec2> position;
    KeyCode key = KeyCode::None;
    std::string text;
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
  void AddText(std::int64_t frame, const std::string& text);

  /// Starts a scene block: actions added from now on belong to it (see "scene" above).
  void BeginScene(const std::string& scene);
  /// Appends `other`: its frame-numbered actions go into the block being filled, its blocks follow.
  void Append(const InputScript& other);

  /// The actions of one frame outside any scene block, in the order they were added.
  const std::vector<Action>& ActionsAt(std::int64_t frame) const;
  std::size_t sceneBlockCount() const { return _blocks.size(); }
  const std::string& sceneBlockName(std::size_t block) const { return _blocks.at(block).scene; }
  /// The actions of frame `frame` (counted from the scene's first frame) of scene block `block`.
  const std::vector<Action>& SceneActionsAt(std::size_t block, std::int64_t frame) const;
  /// The last frame with an action outside scene blocks (0 when empty).
  std::int64_t lastFrame() const;
  bool empty() const { return _frames.empty() && _blocks.empty(); }
  /// The text form (round-trips through Parse).
  std::string ToText() const;

 private:
  using Frames = std::map<std::int64_t, std::vector<Action>>;
  struct SceneBlock {
    std::string scene;
    Frames frames;
  };
  void Add(std::int64_t frame, Action action);
  static void WriteFrames(std::ostream& out, const Frames& frames);
  Frames _frames;
  std::vector<SceneBlock> _blocks;
};

}  // namespace umb
