/*
 * Stores one winning run per level as a JSON file in the profile folder. KeyOf turns a level into
 * a key, and Best and Offer turn that key into a file name. Offer reads the kept run back through
 * Best before it writes. Both do nothing until Enable(true) has set the shared flag.
 */
#include "play/local_runs.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/files/data_folder.h"
#include "platform/log/debug.h"

namespace umb {
namespace {

bool g_enabled = false;

std::string FileOf(const std::string& key) { return "run_" + key + ".json"; }

}  // namespace

void LocalRuns::Enable(bool on) { g_enabled = on; }
bool LocalRuns::Enabled() { return g_enabled; }

std::string LocalRuns::KeyOf(LevelPlayType type, int levelIndex, const std::string& onlineId) {
  // The file number is one-based: index 0 gives "b001" and index 999 gives "b1000", which still
  // fits the eight-byte buffer.
  if (type == LevelPlayType::Normal && levelIndex >= 0 && levelIndex < 1000) {
    char key[8];
    std::snprintf(key, sizeof key, "b%03d", levelIndex + 1);
    return key;
  }
  // Online ids are the server's hexadecimal; anything else names no file.
  if (type == LevelPlayType::Online && DataFolder::IsSafeName(FileOf(onlineId)) &&
      onlineId.find_first_not_of("0123456789abcdef") == std::string::npos && !onlineId.empty())
    return onlineId;
  // The editor's winning test play of one of the player's own levels: the recording its share sends.
  if (type == LevelPlayType::Editor && !onlineId.empty() && DataFolder::IsSafeName(FileOf("e_" + onlineId)))
    return "e_" + onlineId;
  return {};
}

std::optional<RecordedRun> LocalRuns::Best(const std::string& key) {
  if (!g_enabled || key.empty()) return std::nullopt;
  auto text = DataFolder::Profile().Read(FileOf(key));
  if (!text) return std::nullopt;
  auto j = nlohmann::json::parse(*text, nullptr, false);
  // The object check must come first, since indexing another JSON type by name throws. A missing
  // field reads as null here and fails its type test.
  if (!j.is_object() || !j["frames"].is_number_integer() || !j["input"].is_string() || !j["path"].is_string())
    return std::nullopt;
  RecordedRun run;
  run.frames = j["frames"].get<std::int64_t>();
  run.input = j["input"].get<std::string>();
  if (j.contains("digest") && j["digest"].is_string()) run.levelDigest = j["digest"].get<std::string>();
  auto path = GhostPath::Decode(j["path"].get<std::string>());
  if (!path || run.frames <= 0) return std::nullopt;
  run.path = std::move(*path);
  return run;
}

bool LocalRuns::Offer(const std::string& key, const RecordedRun& run) {
  if (!g_enabled || key.empty() || !run.Won()) return false;
  // A tie keeps the old run: against a kept 600 frames, 600 is refused and 599 is stored. A
  // different level digest lets even a slower run replace it.
  if (auto kept = Best(key); kept && kept->frames <= run.frames && kept->levelDigest == run.levelDigest) return false;
  nlohmann::json j = {{"frames", run.frames}, {"input", run.input}, {"path", run.path.Encode()},
                      {"digest", run.levelDigest}};
  std::string error;
  if (DataFolder::Profile().WriteAtomic(FileOf(key), j.dump(), &error)) return true;
  Debug::Log("Best run not kept: " + error);
  return false;
}

}  // namespace umb
