/*
 * Turns game-service calls into HTTP requests run as tasks on the shared connection, and posts
 * each caller's callback to the main thread queue. Signing in stores a token, player id and name
 * in the connection's identity; later requests send that token, and the account getters read the
 * identity directly. A failed request ends as false, an empty list or rank -1, and only a failed
 * sign-in also leaves a reason to ask for.
 */
#include "platform/services/server_game_services.h"

#include <cctype>
#include <nlohmann/json.hpp>

#include "platform/backend/http_backend.h"
#include "platform/engine/main_thread_queue.h"

namespace umb {
namespace {

using nlohmann::json;

void Post(std::function<void()> work) { MainThreadQueue::Instance().Post(std::move(work)); }

// Ids are plain names; any other id becomes an empty segment, which no route matches, so the call fails.
std::string IdSegment(const std::string& id) {
  // A slash, space or question mark would change the path, so "top 10" yields an empty string
  // while "level_1.best" passes. The unsigned type matters: isalnum is undefined for most negative
  // values.
  for (unsigned char c : id)
    if (!(std::isalnum(c) || c == '_' || c == '-' || c == '.')) return {};
  return id;
}

}  // namespace

// Shared by SignIn and CreateAccount, which differ only in path. The identity is written before
// the callback is posted, so `done` can already find the player signed in; a failed attempt leaves
// an earlier sign-in as it was.
void ServerGameServices::Authenticate(const std::string& path, const std::string& name, const std::string& password,
                                      DoneCallback done) {
  ServerConnection* conn = _conn.get();
  std::string body = json{{"name", name}, {"password", password}}.dump();
  std::shared_ptr<Failure> failure = _failure;
  conn->Run([conn, path, body, done, failure] {
    HttpReply reply = conn->Send("POST", path, body, "");
    // With exceptions off, a malformed body parses to a discarded value, for which is_object() is
    // false. That test must come first, as value() throws on anything but an object.
    json j = json::parse(reply.body, nullptr, false);
    bool ok = reply.Ok() && j.is_object() && j.value("token", json()).is_string();
    if (ok) {
      conn->UpdateIdentity([&](ConnectionIdentity& id) {
        id.servicesToken = j["token"].get<std::string>();
        id.servicesPlayerId = j.value("player_id", "");
        id.servicesName = j.value("name", "");
      });
    }
    // The default means None with no message, so a success wipes the previous failure.
    Failure result;
    if (!ok) {
      result.message = j.is_object() && j.value("error", json()).is_string() ? j["error"].get<std::string>() : "";
      // A reply of 200 without a string token is a failure too; it matches none of the listed
      // codes and ends as Rejected. The message is kept for every kind.
      if (reply.status == 0 || reply.status == 502 || reply.status == 503 || reply.status == 504)
        result.kind = SignInFailure::NoServer;
      else if (reply.status == 409) result.kind = SignInFailure::NameTaken;
      else if (reply.status == 401) result.kind = SignInFailure::WrongPassword;
      else result.kind = SignInFailure::Rejected;
    }
    // The failure is stored before `done` runs, so the callback can ask why. The captured shared
    // pointer keeps the record alive even if this object is gone by then.
    Post([done, ok, failure, result] {
      *failure = result;
      if (done) done(ok);
    });
  });
}

void ServerGameServices::SignIn(const std::string& name, const std::string& password, DoneCallback done) {
  Authenticate("/v1/services/signin", name, password, std::move(done));
}

void ServerGameServices::CreateAccount(const std::string& name, const std::string& password, DoneCallback done) {
  Authenticate("/v1/services/accounts", name, password, std::move(done));
}

void ServerGameServices::SignOut() {
  ServerConnection* conn = _conn.get();
  // Copied first, because the request still needs the token after the identity is cleared. The
  // player is signed out locally at once, whatever the server answers.
  std::string token = conn->Identity().servicesToken;
  conn->UpdateIdentity([](ConnectionIdentity& id) {
    id.servicesToken.clear();
    id.servicesPlayerId.clear();
    id.servicesName.clear();
  });
  if (!token.empty()) conn->Run([conn, token] { conn->Send("POST", "/v1/auth/signout", "{}", token); });
}

bool ServerGameServices::IsSignedIn() const { return !_conn->Identity().servicesToken.empty(); }
std::string ServerGameServices::PlayerId() const { return _conn->Identity().servicesPlayerId; }
std::string ServerGameServices::PlayerName() const { return _conn->Identity().servicesName; }

void ServerGameServices::SubmitScore(const std::string& leaderboard, std::int64_t value, DoneCallback done) {
  ServerConnection* conn = _conn.get();
  std::string path = "/v1/services/leaderboards/" + IdSegment(leaderboard) + "/scores";
  std::string body = json{{"value", value}}.dump();
  // Path and body are fixed at the call, while the token is read when the task runs.
  conn->Run([conn, path, body, done] {
    bool ok = conn->Send("POST", path, body, conn->Identity().servicesToken).Ok();
    Post([done, ok] {
      if (done) done(ok);
    });
  });
}

void ServerGameServices::LoadTopScores(const std::string& leaderboard, int count,
                                       std::function<void(const std::vector<LeaderboardEntry>&)> done) {
  ServerConnection* conn = _conn.get();
  std::string path = "/v1/services/leaderboards/" + IdSegment(leaderboard) + "/top?count=" + std::to_string(count);
  conn->Run([conn, path, done] {
    HttpReply reply = conn->Send("GET", path, "", conn->Identity().servicesToken);
    // Stays empty on failure, so a failed load looks the same as an empty leaderboard. Array items
    // that are not objects are skipped.
    std::vector<LeaderboardEntry> entries;
    json j = json::parse(reply.body, nullptr, false);
    if (reply.Ok() && j.is_array()) {
      for (const auto& e : j) {
        if (!e.is_object()) continue;
        entries.push_back({e.value("rank", std::int64_t{0}), e.value("player_id", ""), e.value("name", ""),
                           e.value("value", std::int64_t{0})});
      }
    }
    Post([done, entries] {
      if (done) done(entries);
    });
  });
}

void ServerGameServices::LoadOwnRank(const std::string& leaderboard, std::function<void(std::int64_t)> done) {
  ServerConnection* conn = _conn.get();
  std::string path = "/v1/services/leaderboards/" + IdSegment(leaderboard) + "/me";
  conn->Run([conn, path, done] {
    HttpReply reply = conn->Send("GET", path, "", conn->Identity().servicesToken);
    json j = json::parse(reply.body, nullptr, false);
    std::int64_t rank = -1;
    // A rank that is missing, a string or a fraction leaves -1 in place.
    if (reply.Ok() && j.is_object() && j.value("rank", json()).is_number_integer()) rank = j["rank"].get<std::int64_t>();
    Post([done, rank] {
      if (done) done(rank);
    });
  });
}

void ServerGameServices::LoadOwnEntry(const std::string& leaderboard,
                                      std::function<void(const LeaderboardEntry&)> done) {
  ServerConnection* conn = _conn.get();
  std::string path = "/v1/services/leaderboards/" + IdSegment(leaderboard) + "/me";
  conn->Run([conn, path, done] {
    // One copy of the identity, so the token sent and the player id and name returned belong
    // together.
    ConnectionIdentity id = conn->Identity();
    HttpReply reply = conn->Send("GET", path, "", id.servicesToken);
    json j = json::parse(reply.body, nullptr, false);
    LeaderboardEntry entry{-1, id.servicesPlayerId, id.servicesName, 0};
    if (reply.Ok() && j.is_object() && j.value("rank", json()).is_number_integer() &&
        j.value("value", json()).is_number_integer()) {
      entry.rank = j["rank"].get<std::int64_t>();
      // Without a positive rank the value is forced to 0: a reply of rank -1 and value 40 yields
      // -1 and 0.
      entry.value = entry.rank > 0 ? j["value"].get<std::int64_t>() : 0;
    }
    Post([done, entry] {
      if (done) done(entry);
    });
  });
}

void ServerGameServices::ReportAchievementPercent(const std::string& achievement, double percent, DoneCallback done) {
  ServerConnection* conn = _conn.get();
  std::string path = "/v1/services/achievements/" + IdSegment(achievement);
  // The field name tells the two kinds of progress apart: percent here, steps in
  // IncrementAchievement, both posted to the same path.
  std::string body = json{{"percent", percent}}.dump();
  conn->Run([conn, path, body, done] {
    bool ok = conn->Send("POST", path, body, conn->Identity().servicesToken).Ok();
    Post([done, ok] {
      if (done) done(ok);
    });
  });
}

void ServerGameServices::IncrementAchievement(const std::string& achievement, std::int64_t steps, DoneCallback done) {
  ServerConnection* conn = _conn.get();
  std::string path = "/v1/services/achievements/" + IdSegment(achievement);
  std::string body = json{{"steps", steps}}.dump();
  conn->Run([conn, path, body, done] {
    bool ok = conn->Send("POST", path, body, conn->Identity().servicesToken).Ok();
    Post([done, ok] {
      if (done) done(ok);
    });
  });
}

void ServerGameServices::LoadAchievements(std::function<void(const std::vector<AchievementState>&)> done) {
  ServerConnection* conn = _conn.get();
  conn->Run([conn, done] {
    HttpReply reply = conn->Send("GET", "/v1/services/achievements", "", conn->Identity().servicesToken);
    // As with scores, an empty list stands for a failure as well as for no achievements.
    std::vector<AchievementState> list;
    json j = json::parse(reply.body, nullptr, false);
    if (reply.Ok() && j.is_array())
      for (const auto& e : j)
        if (e.is_object()) list.push_back({e.value("id", ""), e.value("percent", 0.0), e.value("steps", std::int64_t{0})});
    Post([done, list] {
      if (done) done(list);
    });
  });
}

std::shared_ptr<GameServices> MakeGameServices(const std::shared_ptr<Backend>& backend) {
  // The cast also gives null for a null backend, so callers must check the result.
  auto http = std::dynamic_pointer_cast<HttpBackend>(backend);
  if (!http) return nullptr;
  return std::make_shared<ServerGameServices>(http->Connection());
}

}  // namespace umb
