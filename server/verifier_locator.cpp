/*
 * Tries candidate paths in order and returns the first executable regular file in canonical form,
 * or an empty string.
 */
#include "server/verifier_locator.h"

#include <unistd.h>

#include <filesystem>

namespace umb {

std::string VerifierLocator::ProgramFolder() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.parent_path().string();
}

std::string VerifierLocator::Find(const std::string& programFolder, const std::vector<std::string>& extra) {
  std::vector<std::string> candidates;
  if (!programFolder.empty()) {
    candidates.push_back(programFolder + "/" + kProgramName);
    candidates.push_back(programFolder + "/../lib/umbrafen-server/" + kProgramName);
  }
  candidates.insert(candidates.end(), extra.begin(), extra.end());
  for (const auto& c : candidates) {
    std::error_code ec;
    // A directory can pass X_OK as well, hence the file type test; the canonical form also removes
    // the "/../" of the second candidate.
    if (std::filesystem::is_regular_file(c, ec) && access(c.c_str(), X_OK) == 0)
      return std::filesystem::weakly_canonical(c, ec).string();
  }
  return {};
}

}  // namespace umb
