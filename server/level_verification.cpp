/*
 * Takes waiting shares and runs from the store, has each one replayed and writes the result back.
 * A worker calls RunOne in a loop: Claim leases a row in one transaction, Check runs the verifier
 * with no transaction open, and Apply settles the row in another. The token read by Claim goes
 * with the job, and Apply drops its result when the row no longer holds that token. `_mutex`
 * guards `_woken`, while `_stopping` ends the loops and is also passed to the running verifier.
 */
#include "server/level_verification.h"

#include <chrono>
#include <nlohmann/json.hpp>

#include "server/crypto_utils.h"
#include "server/level_search_index.h"

namespace umb {

// What a claim copies out of the store, so that the check needs no open transaction. For a share
// the document is the pending one, for a run on a shared level the public one.
struct LevelVerification::Job {
  bool share = true;
  // `uid` stays empty for a share; `token` names the very submission that was claimed.
  std::string levelId, uid, token;
  std::int64_t frames = 0;
  std::string recording;
  std::string document;  // the stored level text; empty for a built-in level
  int builtin = 0;
  std::string digest;          // of the document the share or run was made on
  std::string documentDigest;  // of the document that is checked
  std::string name, userName;  // a share's
  std::int64_t size = 0;
};

namespace {

using nlohmann::json;

// Matches keys such as "b042". Only the length and the first letter are tested, so a shared
// level's id must not have this form.
bool IsBuiltIn(const std::string& levelId) { return levelId.size() == 4 && levelId[0] == 'b'; }

}  // namespace

void LevelVerification::Start(Log log) {
  // Earlier workers must be joined before `_log` is replaced, since they read it, and before
  // `_stopping` is cleared, or they would run on beside the new ones.
  Stop();
  _log = std::move(log);
  _stopping = false;
  // A setting of zero or less still gives one worker.
  int n = std::max(1, _settings.verifierProcesses);
  for (int i = 0; i < n; ++i) _workers.emplace_back([this] { Work(); });
  if (_settings.verifierPath.empty()) Say("verification: no verifier program; shares and runs wait unchecked");
  else Say("verification: " + _settings.verifierPath + " (isolation: " + VerifierProcess::Isolation() + ")");
}

void LevelVerification::Stop() {
  // Set before the wake: Wake takes the mutex, so a worker either sees the flag before it sleeps
  // or gets the notice.
  _stopping = true;
  Wake();
  for (auto& t : _workers) t.join();
  // Lets Stop run again, as it does from Start and the destructor, with nothing left to join.
  _workers.clear();
}

void LevelVerification::Wake() {
  std::lock_guard lock(_mutex);
  // Remembers a wake that comes while the workers are busy, so that the next wait returns at once.
  _woken = true;
  _wake.notify_all();
}

void LevelVerification::Say(const std::string& line) {
  if (_log) _log(line);
}

void LevelVerification::Work() {
  while (!_stopping) {
    bool did = false;
    try {
      did = RunOne();
    } catch (const std::exception& e) {
      // `did` is still false here, so a failing store leads to a wait and not to a tight loop.
      Say(std::string("verification: ") + e.what());
    }
    if (did) continue;
    // Work of this process wakes it at once; the round only picks up what another process left (a lease that
    // ran out) or a check that waits for a retry.
    std::unique_lock lock(_mutex);
    _wake.wait_for(lock, std::chrono::seconds(30), [this] { return _woken || _stopping.load(); });
    _woken = false;
  }
}

bool LevelVerification::RunOne() {
  // Without a program nothing is claimed: the work waits in the store for a server that has one.
  if (_settings.verifierPath.empty()) return false;
  std::optional<Job> job = Claim();
  if (!job) return false;
  VerifierReply reply = Check(*job);
  Apply(*job, reply);
  using Status = VerifierReply::Status;
  // A check that could not run is no progress: the worker waits for its next round instead of trying again.
  return reply.status != Status::NoSandbox && reply.status != Status::NotStarted && reply.status != Status::Cancelled;
}

std::optional<LevelVerification::Job> LevelVerification::Claim() {
  std::int64_t now = NowMillis();
  // Long enough for the slowest check; a process that dies while it holds one leaves it to the others then.
  std::int64_t lease = (static_cast<std::int64_t>(_settings.verifierLimits.wallSeconds) + 30) * 1000;
  std::optional<Job> out;
  _db.Transaction([&](SqlSession& s) {
    out.reset();
    // Shares go first: runs are looked at only when no share is free. A row is free once its
    // `claimed_until` lies in the past, which covers both a released claim (0) and a lease that
    // ran out.
    auto share = s.Exec("SELECT level_id, token FROM level_pending WHERE claimed_until < ? ORDER BY queued, level_id LIMIT 1",
                        {now});
    if (!share.rows.empty()) {
      Job job;
      job.levelId = ColumnText(share.rows[0], 0);
      job.token = ColumnText(share.rows[0], 1);
      // Repeats the condition of the SELECT, because another worker may have taken the row in
      // between. Then no row changes and no job is returned.
      if (s.Exec("UPDATE level_pending SET claimed_until = ? WHERE level_id = ? AND token = ? AND claimed_until < ?",
                 {now + lease, job.levelId, job.token, now})
              .affected != 1)
        return;
      // Read after the update, which holds the row until the commit, so the contents belong to the
      // claimed token.
      auto r = s.Exec("SELECT name, user_name, content, size, digest, recording, frames FROM level_pending WHERE level_id = ?",
                      {job.levelId});
      const SqlRow& row = r.rows.at(0);
      job.name = ColumnText(row, 0);
      job.userName = ColumnText(row, 1);
      job.document = ColumnText(row, 2);
      job.size = ColumnInt(row, 3);
      // A share is checked on the document it was made with, so the version test in Check passes.
      job.digest = job.documentDigest = ColumnText(row, 4);
      job.recording = ColumnText(row, 5);
      job.frames = ColumnInt(row, 6);
      out = std::move(job);
      return;
    }
    auto run = s.Exec(
        "SELECT level_id, uid, token FROM run_submissions WHERE state = 'verifying' AND claimed_until < ?"
        " ORDER BY submitted, level_id, uid LIMIT 1",
        {now});
    if (run.rows.empty()) return;
    Job job;
    job.share = false;
    job.levelId = ColumnText(run.rows[0], 0);
    job.uid = ColumnText(run.rows[0], 1);
    job.token = ColumnText(run.rows[0], 2);
    if (s.Exec("UPDATE run_submissions SET claimed_until = ? WHERE level_id = ? AND uid = ? AND token = ?"
               " AND claimed_until < ?",
               {now + lease, job.levelId, job.uid, job.token, now})
            .affected != 1)
      return;
    auto r = s.Exec("SELECT frames, digest, recording FROM run_submissions WHERE level_id = ? AND uid = ?",
                    {job.levelId, job.uid});
    job.frames = ColumnInt(r.rows.at(0), 0);
    job.digest = ColumnText(r.rows.at(0), 1);
    job.recording = ColumnText(r.rows.at(0), 2);
    if (IsBuiltIn(job.levelId)) {
      // "b007" gives 7. Check reads 0 as "not built-in", so the number has to be positive.
      job.builtin = std::atoi(job.levelId.c_str() + 1);
    } else {
      // A run is checked on the document that is public now. If the level is no longer listed, the
      // document stays empty and Check answers "gone".
      auto doc = s.Exec(
          "SELECT f.content, f.digest FROM levels l JOIN level_files f ON f.name = l.data"
          " WHERE l.id = ? AND l.listed = 1",
          {job.levelId});
      if (!doc.rows.empty()) {
        job.document = ColumnText(doc.rows[0], 0);
        job.documentDigest = ColumnText(doc.rows[0], 1);
      }
    }
    out = std::move(job);
  });
  return out;
}

VerifierReply LevelVerification::Check(const Job& job) {
  VerifierReply reply;
  if (_settings.verifierPath.empty()) {
    reply.status = VerifierReply::Status::NotStarted;
    reply.detail = "no verifier program";
    return reply;
  }
  // This answer and the next are made here in the verifier's own form, without starting it, so
  // Verdict and Apply treat them like a real reply.
  if (!job.builtin && job.document.empty()) {
    reply.status = VerifierReply::Status::Answered;
    reply.answer = {{"outcome", "gone"}};
    return reply;
  }
  // For a built-in level `documentDigest` is never filled, so the versions are not compared.
  if (!job.digest.empty() && !job.documentDigest.empty() && job.digest != job.documentDigest) {
    reply.status = VerifierReply::Status::Answered;
    reply.answer = {{"outcome", "other_version"}};
    return reply;
  }
  // The path is asked for because Apply stores it as the ghost of the record.
  json request = {{"recording", job.recording}, {"frames", job.frames}, {"path", true}};
  if (job.builtin) request["builtin"] = job.builtin;
  else request["document"] = job.document;
  return VerifierProcess::Run(_settings.verifierPath, _settings.verifierLimits, request.dump(), &_stopping);
}

std::string LevelVerification::Verdict(const VerifierReply& reply, std::int64_t claimedFrames) {
  // A time-out or a crash counts against the submission. The statuses under `default` mean the
  // check itself did not run; Apply releases those jobs before it asks for a verdict.
  switch (reply.status) {
    case VerifierReply::Status::TimedOut: return "time-out";
    case VerifierReply::Status::Crashed: return "not a level: the check stopped (" + reply.detail + ")";
    case VerifierReply::Status::Answered: break;
    default: return "the check could not run (" + reply.detail + ")";
  }
  const json& a = reply.answer;
  std::string outcome = a.value("outcome", std::string());
  // A frame that is missing or not an integer reads as 0.
  std::int64_t frame = a.contains("frame") && a["frame"].is_number_integer() ? a["frame"].get<std::int64_t>() : 0;
  if (outcome == "win") {
    // A win on another frame is refused too: with 1200 claimed and the goal reached at 1198, the
    // reason names both numbers.
    if (frame == claimedFrames) return {};
    return "the run reaches the goal at frame " + std::to_string(frame) + ", not at frame " +
           std::to_string(claimedFrames);
  }
  if (outcome == "death") return "died at frame " + std::to_string(frame);
  if (outcome == "ended") return "did not reach the goal by frame " + std::to_string(frame);
  if (outcome == "not_a_level") return "not a level: " + a.value("reason", std::string("unknown"));
  if (outcome == "bad_request") return "the recording cannot be played: " + a.value("reason", std::string("unknown"));
  if (outcome == "gone") return "the level is not public";
  if (outcome == "other_version") return "the level has changed since this run";
  // Also reached for an unknown or missing outcome, so nothing but an exact win gives the empty
  // verdict.
  return "not a level: the check gave no verdict";
}

void LevelVerification::Apply(const Job& job, const VerifierReply& reply) {
  using Status = VerifierReply::Status;
  if (reply.status == Status::NoSandbox || reply.status == Status::NotStarted || reply.status == Status::Cancelled) {
    // Not the level's fault: the claim is let go and the work waits for the next round (or a restart).
    std::int64_t until = 0;
    _db.Transaction([&](SqlSession& s) {
      if (job.share)
        s.Exec("UPDATE level_pending SET claimed_until = ? WHERE level_id = ? AND token = ?", {until, job.levelId, job.token});
      else
        s.Exec("UPDATE run_submissions SET claimed_until = ? WHERE level_id = ? AND uid = ? AND token = ?",
               {until, job.levelId, job.uid, job.token});
    });
    if (reply.status != Status::Cancelled && !_warnedNoVerifier) {
      _warnedNoVerifier = true;
      Say("verification: cannot check (" + reply.detail + "); waiting work is tried again in 30 s and at each share");
    }
    return;
  }
  std::string verdict = Verdict(reply, job.frames);
  std::string ghost = reply.answer.is_object() ? reply.answer.value("path", std::string()) : std::string();
  std::vector<std::string> droppedFiles;
  bool published = false, recorded = false;
  _db.Transaction([&](SqlSession& s) {
    // Cleared inside the callback, so a transaction that is run again does not keep the results of
    // the failed try.
    droppedFiles.clear();
    published = recorded = false;
    if (job.share) {
      if (s.Exec("SELECT 1 FROM level_pending WHERE level_id = ? AND token = ?", {job.levelId, job.token}).rows.empty())
        return;  // shared again meanwhile: the newer share is checked on its own
      if (verdict.empty()) {
        Publish(s, job, ghost, &droppedFiles);
        published = true;
      } else {
        // Only the state and the reason change; the file and the listing of a version published
        // earlier stay as they are.
        s.Exec("UPDATE levels SET state = 'rejected', reason = ? WHERE id = ?", {verdict, job.levelId});
      }
      // Removed in the same transaction that settles the level, so after a restart the share is
      // either still waiting or fully decided.
      s.Exec("DELETE FROM level_pending WHERE level_id = ? AND token = ?", {job.levelId, job.token});
      return;
    }
    // The row is gone or has a new token when the player sent another run or the level was
    // published again meanwhile; this result is then dropped.
    if (s.Exec("SELECT 1 FROM run_submissions WHERE level_id = ? AND uid = ? AND token = ?",
               {job.levelId, job.uid, job.token})
            .rows.empty())
      return;
    // The row is kept so that the player can be told the reason. Claim passes it over, as it takes
    // only rows in state 'verifying'.
    if (!verdict.empty()) {
      s.Exec("UPDATE run_submissions SET state = 'refused', reason = ? WHERE level_id = ? AND uid = ?",
             {verdict, job.levelId, job.uid});
      return;
    }
    auto name = s.Exec("SELECT display_name FROM players WHERE uid = ?", {job.uid});
    std::string userName = name.rows.empty() ? std::string("anonymous") : ColumnText(name.rows[0], 0);
    // Only a better time replaces the player's record; an equal one keeps the earlier date (and rank).
    s.Exec("INSERT INTO run_records (level_id, uid, frames, user_name, recording, ghost, achieved)"
           " VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT (level_id, uid) DO UPDATE SET frames = excluded.frames,"
           " user_name = excluded.user_name, recording = excluded.recording, ghost = excluded.ghost,"
           " achieved = excluded.achieved WHERE excluded.frames < run_records.frames",
           {job.levelId, job.uid, job.frames, userName, job.recording, ghost, NowMillis()});
    // A run slower than the player's record is accepted as well; the upsert above then leaves the
    // record alone.
    s.Exec("UPDATE run_submissions SET state = 'accepted', reason = '' WHERE level_id = ? AND uid = ?",
           {job.levelId, job.uid});
    s.Announce(LevelCache::Announcement(job.levelId, LevelCache::Change::Record));
    recorded = true;
  });
  // This process's cache is told only after the transaction has ended. Told earlier, it could be
  // filled again from the old rows.
  if (published) {
    _cache.LevelChanged(job.levelId, LevelCache::Change::Shared);
    for (const auto& name : droppedFiles) _cache.LevelChanged(name, LevelCache::Change::File);
  }
  if (recorded) _cache.LevelChanged(job.levelId, LevelCache::Change::Record);
  Say("verification: " + std::string(job.share ? "share of " : "run on ") + job.levelId + ": " +
      (verdict.empty() ? std::string(job.share ? "public" : "accepted") : verdict));
}

// Runs inside Apply's transaction, so the file, the level row, the search words and the board
// change together or not at all. The names of the replaced files go to `droppedFiles`, from which
// Apply updates the cache afterwards.
void LevelVerification::Publish(SqlSession& s, const Job& job, const std::string& ghost,
                                std::vector<std::string>* droppedFiles) {
  auto level = s.Exec("SELECT owner, date, hidden FROM levels WHERE id = ?", {job.levelId});
  if (level.rows.empty()) return;
  // A share's job carries no uid, so the player for the first record comes from the level row.
  std::string owner = ColumnText(level.rows[0], 0);
  std::int64_t now = NowMillis();
  // Dates only grow, so clients that compare them fetch the new version.
  std::int64_t date = std::max(now, ColumnInt(level.rows[0], 1) + 1);
  // A hidden level gets its new version but stays unlisted, and Claim finds no document for runs
  // on it.
  bool hidden = ColumnInt(level.rows[0], 2) != 0;
  // The verified document under a name of the server's own: the author's file may change later, what
  // players download does not.
  std::string file = RandomHex(16) + "1";
  // The names have to be read before the delete; the announcements below need them.
  for (const auto& row : s.Exec("SELECT name FROM level_files WHERE level_id = ?", {job.levelId}).rows)
    droppedFiles->push_back(ColumnText(row, 0));
  s.Exec("DELETE FROM level_files WHERE level_id = ?", {job.levelId});
  s.Exec("INSERT INTO level_files (name, level_id, content, size, digest) VALUES (?, ?, ?, ?, ?)",
         {file, job.levelId, job.document, job.size, job.digest});
  s.Exec("UPDATE levels SET name = ?, user_name = ?, data = ?, size = ?, date = ?, state = 'public', reason = '',"
         " published = 1, listed = ?, digest = ? WHERE id = ?",
         {job.name, job.userName, file, job.size, date, static_cast<std::int64_t>(hidden ? 0 : 1), job.digest,
          job.levelId});
  LevelSearchIndex::Index(s, job.levelId, job.name, date);
  // Runs on an earlier version do not count on this one; the author's winning run opens the new board.
  s.Exec("DELETE FROM run_records WHERE level_id = ?", {job.levelId});
  // This also removes runs that are being checked right now; Apply finds their token gone and
  // writes nothing.
  s.Exec("DELETE FROM run_submissions WHERE level_id = ?", {job.levelId});
  // Needs no conflict clause, since the level's board was emptied just above.
  s.Exec("INSERT INTO run_records (level_id, uid, frames, user_name, recording, ghost, achieved) VALUES (?, ?, ?, ?, ?, ?, ?)",
         {job.levelId, owner, job.frames, job.userName, job.recording, ghost, now});
  s.Announce(LevelCache::Announcement(job.levelId, LevelCache::Change::Shared));
  for (const auto& name : *droppedFiles) s.Announce(LevelCache::Announcement(name, LevelCache::Change::File));
}

}  // namespace umb
