/*
 * Reads typed values out of a JSON map and turns a missing, mistyped or out-of-range one into an
 * ApiError. The readers fetch through Field, which makes an absent key, an explicit null and a map
 * that is not an object look alike. ReadRun builds on them to assemble a recorded run and checks
 * its parts against each other.
 */
#include "server/function_args.h"

#include <cmath>

#include "server/api_error.h"
#include "server/run_recording.h"

namespace umb {

using nlohmann::json;

const json& FunctionArgs::Field(const json& data, const char* key) {
  // Static because the function returns a reference, which must outlive the call.
  static const json kNull;
  if (!data.is_object()) return kNull;
  auto it = data.find(key);
  return it == data.end() ? kNull : *it;
}

std::string FunctionArgs::Text(const json& data, const char* key, std::size_t maxLen, bool required) {
  const json& v = Field(data, key);
  if (v.is_null() && !required) return {};
  if (!v.is_string()) throw ApiError(400, std::string("\"") + key + "\" must be a string");
  const auto& s = v.get_ref<const std::string&>();
  if (s.size() > maxLen) throw ApiError(400, std::string("\"") + key + "\" is too long");
  return s;
}

std::int64_t FunctionArgs::Integer(const json& data, const char* key, std::int64_t lo, std::int64_t hi) {
  const json& v = Field(data, key);
  auto outOfRange = [key] { return ApiError(400, std::string("\"") + key + "\" is out of range"); };
  std::int64_t n;
  // Unsigned values are tested first, since the library's is_number_integer is true for them as
  // well and a value above the signed range would not survive a direct read as int64.
  if (v.is_number_unsigned()) {
    auto u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(hi)) throw outOfRange();
    n = static_cast<std::int64_t>(u);
  } else if (v.is_number_integer()) {
    n = v.get<std::int64_t>();
  } else if (v.is_number_float() && std::isfinite(v.get<double>()) && std::trunc(v.get<double>()) == v.get<double>()) {
    double d = v.get<double>();
    // The range is checked before the cast, because converting a double that int64 cannot hold is
    // undefined.
    if (d < static_cast<double>(lo) || d > static_cast<double>(hi)) throw outOfRange();
    n = static_cast<std::int64_t>(d);
  } else {
    throw ApiError(400, std::string("\"") + key + "\" must be an integer");
  }
  if (n < lo || n > hi) throw outOfRange();
  return n;
}

void FunctionArgs::CheckUid(const json& data, const Player& player) {
  if (Text(data, "uid", 64, true) != player.uid) throw ApiError(403, "uid does not belong to the signed-in player");
}

bool FunctionArgs::IsLevelId(const std::string& id) {
  if (id.size() != 20) return false;
  for (char c : id)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

std::optional<FunctionArgs::Run> FunctionArgs::ReadRun(const json& data, bool required) {
  if (Field(data, "recording").is_null()) {
    if (required) throw ApiError(400, "a winning \"recording\" of the level is required");
    return std::nullopt;
  }
  Run run;
  run.recording = Text(data, "recording", std::string::npos, true);  // its bound is RunRecording's (413)
  std::int64_t last = RunRecording::Check(run.recording);
  run.frames = Integer(data, "frames", 1, RunRecording::kMaxFrames);
  // A claimed time shorter than the recording is a forged one: the run cannot end before its own input.
  if (run.frames < last) throw ApiError(422, "the claimed time is shorter than the recording");
  run.digest = Text(data, "level_digest", 32, false);
  return run;
}

}  // namespace umb
