#pragma once
#include <chrono>
#include <memory>
#include <string>

namespace umb {

class GameApp;
class Renderer2D;

/// The real game set up as the binary does it (systems, services, content, persistent managers) in a throw-away
/// profile, with the frames driven by the benchmark.
class GameHarness {
 public:
  enum class Mode { Headless, SoftwareWindow };

  /// Starts the game in `mode` at `width` × `height` in a fresh profile folder; false when it cannot (a window
  /// without a display). Only one harness lives at a time.
  static bool Start(Mode mode, int width = 1280, int height = 720);
  static void Stop();
  static bool running();

  /// Loads a scene at once (menus by name).
  static bool ShowScene(const std::string& name);
  /// Plays built-in level `number` (1..100) driven by its recorded input.
  static bool PlayBuiltIn(int number);
  /// Plays a stored level document as an online level.
  static bool PlayDocument(const std::string& stored);
  /// Ends the level-start camera pan at once, so the view stays at the start (the character stands still).
  static void SkipStartPan();
  /// One frame of 1/60 s; `draw` makes a headless frame draw (a window always draws).
  static void Step(bool draw);
  static void Steps(int frames, bool draw) {
    for (int i = 0; i < frames; ++i) Step(draw);
  }
  /// A frame that only clears the target and presents it: the floor of any frame of this size.
  static void EmptyFrame();
  static Renderer2D* renderer();
};

/// Seconds since `start`.
inline double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// Peak resident memory of this process so far, in MB.
double PeakMemoryMb();

}  // namespace umb
