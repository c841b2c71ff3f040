#pragma once
#include <string>
#include <vector>

namespace umb {

/// Finds the verifier program (umbrafen-verify) for a server started from `programFolder`: beside the program
/// (the game's own folder, or an installed bin/), then lib/umbrafen-server/ beside that bin/ (the server
/// package), then `extra` (a build tree). Empty when none is an executable file.
class VerifierLocator {
 public:
  static constexpr const char* kProgramName = "umbrafen-verify";
  /// The folder of the running program (from /proc/self/exe); empty when the system does not tell.
  static std::string ProgramFolder();
  static std::string Find(const std::string& programFolder, const std::vector<std::string>& extra = {});
};

}  // namespace umb
