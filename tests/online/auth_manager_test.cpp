#include "online/auth_manager.h"
#include "online_fixture.h"

namespace umb::test {
namespace {

class AuthManagerTest : public OnlineFixture {
 protected:
  std::optional<bool> Answer(const std::function<void(AuthManager::BoolCallback)>& start) {
    std::optional<bool> result;
    start([&](bool ok) { result = ok; });
    RunUntil([&] { return result.has_value(); });
    return result;
  }
};

TEST_P(AuthManagerTest, SilentSignInWithoutStoredIdAnswersFalseAtOnce) {
  AuthManager& auth = AuthManager::Instance();
  std::optional<bool> result;
  auth.LoginSiliently([&](bool ok) { result = ok; });
  ASSERT_TRUE(result.has_value());  // within the call: the backend was not asked
  EXPECT_FALSE(*result);
  EXPECT_FALSE(auth.LoggedIn());
}

TEST_P(AuthManagerTest, LoginWithServicesSignedInGoesStraightToTheBackendAndStoresTheId) {
  ASSERT_TRUE(client.CreateAccount("alice"));
  AuthManager& auth = AuthManager::Instance();
  EXPECT_EQ(Answer([&](auto cb) { auth.Login(cb); }), true);
  EXPECT_TRUE(auth.LoggedIn());
  EXPECT_EQ(auth.UserId, client.Uid());
  EXPECT_EQ(auth.DisplayName, "alice");
  EXPECT_EQ(UserDefault::GetUserId(), client.Uid());
  // The backend account is bound to the player: its id is the same "g" id the functions are told.
  ASSERT_TRUE(client.backend->CurrentAccount().has_value());
  EXPECT_EQ(client.backend->CurrentAccount()->id, client.Uid());
}

TEST_P(AuthManagerTest, ReturningPlayerIsSignedInFromTheStartAndSilentlyAgain) {
  client.Join("bob");
  UserDefault::SetUserId(client.Uid());
  UserDefault::SetUserName("bob");
  AuthManager& auth = AuthManager::Instance();
  Frame();  // Start: the stored user id
  EXPECT_TRUE(auth.LoggedIn());
  EXPECT_EQ(Answer([&](auto cb) { auth.LoginSiliently(cb); }), true);
  EXPECT_EQ(auth.DisplayName, "bob");
}

TEST_P(AuthManagerTest, AccountWithoutUserIdIsNotSignedInAndSignOutIsLoggedOnce) {
  ASSERT_TRUE(client.SignInBackend());  // anonymous, no player
  AuthManager& auth = AuthManager::Instance();
  Frame();
  EXPECT_FALSE(auth.LoggedIn());  // an account, but no user id
  auto account = client.backend->CurrentAccount();
  ASSERT_TRUE(account.has_value());

  auth.UserId = "gsomeone";
  auth.AuthStateChanged(account);  // the same account again: nothing
  EXPECT_FALSE(Logged("Signed in " + account->id));
  EXPECT_TRUE(auth.LoggedIn());
  auth.Logout();
  ASSERT_TRUE(RunUntil([&] { return !auth.LoggedIn(); }));
  EXPECT_TRUE(Logged("Signed out " + account->id));
}

TEST_P(AuthManagerTest, FailedServicesSignInAnswersFalseAndChangesNothing) {
  // No game services at all: the sign-in cannot happen.
  UseInGame(client.backend.get(), nullptr);
  AuthManager& auth = AuthManager::Instance();
  EXPECT_EQ(Answer([&](auto cb) { auth.Login(cb); }), false);
  EXPECT_FALSE(auth.LoggedIn());
  EXPECT_EQ(UserDefault::GetUserId(), "");
}

INSTANTIATE_TEST_SUITE_P(Stores, AuthManagerTest, ::testing::Values("sqlite", "postgres"), StoreName);

}  // namespace
}  // namespace umb::test
