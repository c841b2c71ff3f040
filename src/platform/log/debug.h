#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

namespace umb {

/// The debug log: plain lines to standard error and, once opened, to a log file in the profile folder. Lines at
/// the debug level (traces of every event, key and bounce) go to the file, marked "debug: ", and to listeners,
/// not to standard error, so what a run prints stays readable. Safe to call from any thread.
class Debug {
 public:
  using ListenerId = std::uint64_t;

  static void Log(std::string_view text);
  static void LogDebug(std::string_view text);

  /// Appends every later line to `file` (its folder must exist); returns false when it cannot be opened.
  static bool OpenLogFile(const std::filesystem::path& file);
  static void CloseLogFile();
  /// Standard error can be silenced (tools that print their own output); the file and listeners still get lines.
  static void SetStderrEnabled(bool enabled);

  /// Listeners see each line as it is logged (tests, an in-game console).
  static ListenerId AddListener(std::function<void(std::string_view)> listener);
  static void RemoveListener(ListenerId id);
};

}  // namespace umb
