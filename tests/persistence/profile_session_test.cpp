/*
 * Runs a profile session from start to end, then reads its folder again to check that a log line
 * and a stored value reached the disk.
 */
#include "persistence/profile_session.h"

#include <gtest/gtest.h>

#include <fstream>

#include "persistence/user_default.h"
#include "platform/files/data_folder.h"
#include "platform/log/debug.h"
#include "platform_files/temp_dir.h"

namespace umb {
namespace {

TEST(ProfileSessionTest, StartsStoreAndLogInTheGivenFolderAndEndsCleanly) {
  test::TempDir dir;
  auto root = dir.path() / "p1";
  // The folder given here decides; the name has no say.
  ASSERT_TRUE(ProfileSession::Start("ignored", root));
  EXPECT_EQ(DataFolder::Profile().Root(), root);
  UserDefault::setOrbCount(12);
  Debug::Log("a line for the file");
  ProfileSession::End();

  std::ifstream in(root / std::string(ProfileSession::kLogFileName));
  std::string log((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(log.find("a line for the file\n"), std::string::npos);
  ASSERT_TRUE(UserDefault::OpenIn(root));
  EXPECT_EQ(UserDefault::getOrbCount(), 12);
  UserDefault::Close();

  // With no folder given, a name that climbs out is refused.
  EXPECT_FALSE(ProfileSession::Start("../outside"));
}

}  // namespace
}  // namespace umb
