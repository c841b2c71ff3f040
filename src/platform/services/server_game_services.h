#pragma once
#include <memory>

#include "platform/backend/backend.h"
#include "platform/backend/server_connection.h"
#include "platform/services/game_services.h"

namespace umb {

/// Game services kept by umbrafen-server, sharing the backend's connection so that a later anonymous backend
/// sign-in is bound to this player.
class ServerGameServices : public GameServices {
 public:
  explicit ServerGameServices(std::shared_ptr<ServerConnection> connection) : _conn(std::move(connection)) {}

  void SignIn(const std::string& name, const std::string& password, DoneCallback done) override;
  void CreateAccount(const std::string& name, const std::string& password, DoneCallback done) override;
  void SignOut() override;
  bool IsSignedIn() const override;
  std::string PlayerId() const override;
  std::string PlayerName() const override;
  SignInFailure LastSignInFailure() const override { return _failure->kind; }
  std::string LastSignInMessage() const override { return _failure->message; }

  void SubmitScore(const std::string& leaderboard, std::int64_t value, DoneCallback done) override;
  void LoadTopScores(const std::string& leaderboard, int count,
                     std::function<void(const std::vector<LeaderboardEntry>&)> done) override;
  void LoadOwnRank(const std::string& leaderboard, std::function<void(std::int64_t)> done) override;
  void LoadOwnEntry(const std::string& leaderboard, std::function<void(const LeaderboardEntry&)> done) override;

  void ReportAchievementPercent(const std::string& achievement, double percent, DoneCallback done) override;
  void IncrementAchievement(const std::string& achievement, std::int64_t steps, DoneCallback done) override;
  void LoadAchievements(std::function<void(const std::vector<AchievementState>&)> done) override;

 private:
  void Authenticate(const std::string& path, const std::string& name, const std::string& password, DoneCallback done);

  struct Failure {
    SignInFailure kind = SignInFailure::None;
    std::string message;
  };
  std::shared_ptr<ServerConnection> _conn;
  // Written on the main thread when a sign-in result is delivered.
  std::shared_ptr<Failure> _failure = std::make_shared<Failure>();
};

/// Game services for a backend made by MakeBackend; nullptr for any other backend.
std::shared_ptr<GameServices> MakeGameServices(const std::shared_ptr<Backend>& backend);

}  // namespace umb
