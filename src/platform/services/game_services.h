#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace umb {

struct LeaderboardEntry {
  std::int64_t rank = 0;
  std::string playerId;
  std::string name;
  std::int64_t value = 0;
};

struct AchievementState {
  std::string id;
  double percent = 0;
  std::int64_t steps = 0;
};

/// The platform's game services: a player account (name and password), leaderboards and achievements.
/// Operations return at once; callbacks run on the main thread; failures are false, an empty list or -1.
class GameServices {
 public:
  using DoneCallback = std::function<void(bool success)>;
  /// Why the last SignIn or CreateAccount failed, so the sign-in screen can say it plainly.
  enum class SignInFailure { None, NoServer, NameTaken, WrongPassword, Rejected };
  virtual ~GameServices() = default;

  virtual void SignIn(const std::string& name, const std::string& password, DoneCallback done) = 0;
  virtual void CreateAccount(const std::string& name, const std::string& password, DoneCallback done) = 0;
  virtual void SignOut() = 0;
  virtual bool IsSignedIn() const = 0;
  /// The stable player id (the game's user id is "g" followed by it); empty when signed out.
  virtual std::string PlayerId() const = 0;
  virtual std::string PlayerName() const = 0;
  /// None after a successful sign-in; Rejected comes with the server's reason in LastSignInMessage.
  virtual SignInFailure LastSignInFailure() const = 0;
  virtual std::string LastSignInMessage() const = 0;

  /// The server keeps the best value per player.
  virtual void SubmitScore(const std::string& leaderboard, std::int64_t value, DoneCallback done) = 0;
  virtual void LoadTopScores(const std::string& leaderboard, int count,
                             std::function<void(const std::vector<LeaderboardEntry>&)> done) = 0;
  /// 1 for the best; -1 when the player has no score there or on failure.
  virtual void LoadOwnRank(const std::string& leaderboard, std::function<void(std::int64_t rank)> done) = 0;
  /// The player's own rank and best value; rank -1 when the player has no score there or on failure.
  virtual void LoadOwnEntry(const std::string& leaderboard, std::function<void(const LeaderboardEntry&)> done) = 0;

  /// Progress in percent (kept at its highest, capped at 100).
  virtual void ReportAchievementPercent(const std::string& achievement, double percent, DoneCallback done) = 0;
  virtual void IncrementAchievement(const std::string& achievement, std::int64_t steps, DoneCallback done) = 0;
  virtual void LoadAchievements(std::function<void(const std::vector<AchievementState>&)> done) = 0;
};

}  // namespace umb
