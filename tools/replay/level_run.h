#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/engine/math_types.h"
#include "platform/input/input_script.h"

namespace umb {

class PlayerController;

/// How one headless play of a built-in level ended.
struct RunResult {
  enum class Outcome { Win, Death, Timeout, Missing };
  Outcome outcome = Outcome::Timeout;
  /// Frame of the win, of the first death, or the last frame played.
  std::int64_t frame = 0;
  int deaths = 0;
  /// Furthest point right / up the player reached (a progress measure for the solver).
  float maxX = -1e9f, maxY = -1e9f;
  /// Hash of the character's exact position, velocity and state in every frame: any change to the simulation
  /// changes it, so a replay can be checked frame for frame and not only for its outcome.
  std::uint64_t trace = 0;
  /// Hash of every object's transform and every body's motion after the last frame played: two runs that end
  /// in the same state bit for bit have the same hash.
  std::uint64_t finalState = 0;
  /// Frame of the first death (0 when the character never died); with stopAtDeath it is `frame`.
  std::int64_t firstDeathFrame = 0;
};

const char* OutcomeName(RunResult::Outcome o);

/// Plays built-in levels headless through the real play scene ("Level_Scene"), fed by an input script
/// through the input system, 60 frames per second. One process plays one level at a time.
class LevelRun {
 public:
  struct Options {
    std::int64_t maxFrames = 0;   // 0: the level's own limit
    bool stopAtDeath = true;      // false: play on through respawns until win or time-out
    /// Called after every frame (screenshots, solvers); returning false stops the run as a time-out.
    std::function<bool(std::int64_t frame, PlayerController* player)> onFrame;
  };

  /// Engine systems and every template; safe to call more than once. `withRenderer` adds the headless
  /// renderer (screenshots) when there is none yet, of the size of the call that adds it. Unless a progress store is open already (a
  /// test's) or UseProfileFolder chose one, the runs keep their progress in a fresh temporary folder that goes
  /// when the process ends: a tool run never touches a player's profile.
  static void Install(bool withRenderer = false, int width = 1280, int height = 720);
  /// Keeps the runs' progress (and level files) in `folder`, made when missing; call before the first play.
  static bool UseProfileFolder(const std::filesystem::path& folder);
  /// Plays `compiledJson` (the compiled form of a level source) as level `number` from now on, in place of
  /// the built-in level of that number, if any.
  static void UseCompiledLevel(int number, std::string compiledJson);
  /// The compiled text that level `number` plays: one given to UseCompiledLevel, else the built-in one; nullptr
  /// when there is neither.
  static const char* LevelJson(int number);
  /// The level's grid size in cells (columns, rows); {0, 0} when the level is missing.
  static Vec2i GridSize(int number);
  /// Writes frame `frame` of the next play to a PNG (needs Install(true)); false without a renderer.
  static bool RequestScreenshot(std::int64_t frame, const std::string& path);
  /// Level number 1..100; Missing when no such level exists.
  static RunResult Play(int number, const InputScript& input, const Options& options);
  static RunResult Play(int number, const InputScript& input) { return Play(number, input, Options{}); }
  /// Plays a stored level document (an online level) the same way, as the online play type does. A document
  /// that does not build ends as Missing at frame 0.
  static RunResult PlayDocument(const std::string& storedText, const InputScript& input, const Options& options);
  /// The hash of the world's current state (see RunResult::finalState).
  static std::uint64_t StateHash();
  /// The level's time-out in frames (its "limit" setting), 0 when the level is missing.
  static std::int64_t FrameLimit(int number);
  /// The recorded input file of level `number` under `levelsDir` (assets/levels).
  static std::string InputPath(const std::string& levelsDir, int number);
  static std::string SourcePath(const std::string& levelsDir, int number);

  /// Frames a document level may run when the caller sets no limit: ten minutes.
  static constexpr std::int64_t kDocumentFrameLimit = 36000;

 private:
  static RunResult Run(const InputScript& input, const Options& options, std::int64_t limit,
                       const std::function<void()>& request);
};

}  // namespace umb
