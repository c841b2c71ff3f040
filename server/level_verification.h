#pragma once
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "server/level_cache.h"
#include "server/server_settings.h"
#include "server/sql_database.h"
#include "server/verifier_process.h"

namespace umb {

/// The server's own replay of recorded wins. A share waits in `level_pending` and a run in `run_submissions`
/// until a worker claims it (a lease in the store, so several processes and a restart share the work), has the
/// verifier play it, and writes what it saw: the share is published (its document copied to `level_files`, the
/// author's run the first record) or rejected with the reason; the run becomes the player's record or is refused.
class LevelVerification {
 public:
  using Log = std::function<void(const std::string&)>;

  LevelVerification(SqlDatabase& db, const ServerSettings& settings, LevelCache& cache)
      : _db(db), _settings(settings), _cache(cache) {}
  ~LevelVerification() { Stop(); }
  LevelVerification(const LevelVerification&) = delete;
  LevelVerification& operator=(const LevelVerification&) = delete;

  /// Starts the workers (settings.verifierProcesses); work already waiting in the store is taken up at once.
  void Start(Log log);
  /// Stops the workers; a check in progress is killed and waits for the next start.
  void Stop();
  /// New work was committed: a worker looks now rather than at its next round.
  void Wake();

  /// Runs one waiting share or run on the calling thread; false when there was none (tools and tests).
  bool RunOne();

  /// The reason a share is rejected or a run refused, from the verifier's reply; empty when it won in exactly
  /// `claimedFrames`.
  static std::string Verdict(const VerifierReply& reply, std::int64_t claimedFrames);

 private:
  struct Job;
  void Work();
  std::optional<Job> Claim();
  VerifierReply Check(const Job& job);
  void Apply(const Job& job, const VerifierReply& reply);
  void Publish(SqlSession& s, const Job& job, const std::string& ghost, std::vector<std::string>* droppedFiles);
  void Say(const std::string& line);

  SqlDatabase& _db;
  const ServerSettings& _settings;
  LevelCache& _cache;
  Log _log;
  std::mutex _mutex;
  std::condition_variable _wake;
  bool _woken = false;
  std::atomic<bool> _stopping{false};
  std::vector<std::thread> _workers;
  bool _warnedNoVerifier = false;
};

}  // namespace umb
