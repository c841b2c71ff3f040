#include "services/cloud/cloud_records.h"

#include <memory>

#include "platform/backend/backend.h"
#include "platform/log/debug.h"
#include "services/cloud/own_levels_copy.h"

namespace umb {
namespace {

std::string JsonString(const std::string& text) { return nlohmann::json(text).dump(); }

void CheckProgress(const nlohmann::json& value, CloudRecords::ReadResult& r) {
  r.present = !value.is_null();
  if (!r.present) return;
  r.problem = r.data.parseFromSnapShot(value);
  if (!r.problem.empty()) {
    Debug::Log("Cloud: record refused: " + r.problem);
    return;
  }
  std::string local = r.data.buildMd5Check();
  const std::string& server = r.data.getMd5Check();
  Debug::Log("Parse:LocalMd5: " + local);
  Debug::Log("Parse:ServerMd5:" + server);
  // A record of the older form carries no check; any check it does carry must match exactly.
  if (!server.empty() && server != local) {
    r.checkMismatch = true;
    r.problem = "its check does not match (the record was changed outside the game)";
    Debug::Log("Cloud: record refused: " + r.problem);
  }
}

}  // namespace

std::string CloudRecords::dictToJson(const UserData::Dict& dict) {
  // The values are digits, signs, dots and 0/1 marks; quoting them as JSON strings leaves them unchanged and
  // keeps the text JSON whatever a value holds.
  std::string out = "{";
  for (std::size_t i = 0; i < dict.size(); ++i) {
    if (i) out += ",";
    out += JsonString(dict[i].first) + ":" + JsonString(dict[i].second);
  }
  return out + "}";
}

void CloudRecords::Read(const BackendRef& backend, const std::string& playerId, OwnLevelsCopy* ownLevels,
                        std::function<void(ReadResult)> done) {
  Backend* b = backend();
  if (!b) {
    done(ReadResult{});
    return;
  }
  b->GetValue(std::string(kRootNode) + "/" + playerId, [backend, playerId, ownLevels, done](bool ok, const nlohmann::json& value) {
    Debug::Log("parse: on callback");
    auto r = std::make_shared<ReadResult>();
    r->ok = ok;
    if (!ok) {
      done(std::move(*r));
      return;
    }
    CheckProgress(value, *r);
    Backend* b = backend();
    if (!ownLevels || !b) {
      done(std::move(*r));
      return;
    }
    b->GetValue(std::string(kLevelsRootNode) + "/" + playerId, [r, ownLevels, done](bool ok, const nlohmann::json& levels) {
      r->ok = ok;
      if (ok && !levels.is_null()) {
        std::string reason;
        r->levelCount = ownLevels->Count(levels, &reason);
        if (r->levelCount < 0) {
          if (r->problem.empty()) r->problem = "its own levels are damaged: " + reason;
          Debug::Log("Cloud: own levels refused: " + reason);
        } else {
          r->levels = levels;
        }
      }
      done(std::move(*r));
    });
  });
}

void CloudRecords::Write(const BackendRef& backend, const std::string& playerId, const std::string& progressJson,
                         const std::string* levelsJson, std::function<void(WriteResult)> done) {
  auto progress = [backend, playerId, progressJson, done] {
    Backend* b = backend();
    if (!b) {
      done(WriteResult::ProgressFailed);
      return;
    }
    b->SetRawJson(std::string(kRootNode) + "/" + playerId, progressJson,
                  [done](bool ok) { done(ok ? WriteResult::Ok : WriteResult::ProgressFailed); });
  };
  if (!levelsJson) {
    progress();
    return;
  }
  Backend* b = backend();
  if (!b) {
    done(WriteResult::LevelsFailed);
    return;
  }
  // The levels go first: a save cut short then leaves the older progress beside newer levels, never the
  // reverse, and a refused level record (too large for the server) stops the save before anything changed.
  b->SetRawJson(std::string(kLevelsRootNode) + "/" + playerId, *levelsJson, [progress, done](bool ok) {
    if (!ok) {
      Debug::Log("Cloud: the own-level record was not stored");
      done(WriteResult::LevelsFailed);
      return;
    }
    progress();
  });
}

}  // namespace umb
