/*
 * Binds the process to one profile: the resolved folder becomes the data folder before the log
 * file and the progress store are opened inside it.
 */
#include "persistence/profile_session.h"

#include "persistence/user_default.h"
#include "platform/files/data_folder.h"
#include "platform/log/debug.h"

namespace umb {

bool ProfileSession::Start(std::string_view profile, const std::filesystem::path& dataDir) {
  std::filesystem::path root = DataFolder::ResolveProfilePath(profile, dataDir);
  if (root.empty()) {
    Debug::Log("ProfileSession: no data folder for profile \"" + std::string(profile) + "\"");
    return false;
  }
  if (!DataFolder::UseProfile(root)) return false;
  // A log file that cannot be opened is reported but does not stop the start.
  if (!Debug::OpenLogFile(root / std::string(kLogFileName)))
    Debug::Log("ProfileSession: cannot write the log file in " + root.string());
  return UserDefault::OpenIn(root);
}

void ProfileSession::End() {
  UserDefault::Close();
  Debug::CloseLogFile();
}

}  // namespace umb
