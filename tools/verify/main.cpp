// umbrafen-verify: plays one recorded run headless and says how it ended. The server starts it once per check
// (with its time, memory and network limits already in place), writes the request to standard input and reads
// the answer from standard output; both are one JSON object.
//
// Request: {"document": STORED_LEVEL_TEXT} or {"builtin": N (1..100)}, "recording": RUN_TEXT (lines
//          "FRAME down" / "FRAME up", frames counted from the level's first), "frames": F (the frame the run
//          claims to reach the goal in; the play stops there), "path": true to get the character's path.
// Answer:  {"outcome": "win", "frame": W, "deaths": D, "path": GHOST_TEXT}
//          {"outcome": "death", "frame": FIRST_DEATH}      no goal by frame F, and the character died
//          {"outcome": "ended", "frame": F}                no goal by frame F, no death
//          {"outcome": "not_a_level", "reason": WHY}       the document does not build into a playable level
//          {"outcome": "bad_request", "reason": WHY}
//
// It also draws a document for the web pages, as the game's preview painter does:
// Request: {"picture": {"width": W, "height": H}, "document": STORED_LEVEL_TEXT}
// Answer:  {"outcome": "picture", "png": BASE64}, or "not_a_level" / "bad_request" as above.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/input/input_script.h"
#include "play/ghost_path.h"
#include "play/goal.h"
#include "play/player_controller.h"
#include "tools/level_picture/level_picture.h"
#include "tools/replay/level_run.h"

using namespace umb;
using nlohmann::json;

namespace {

constexpr std::size_t kMaxRequestBytes = 8u << 20;

// Only the answer may reach the server's pipe: the game's log lines go to standard error.
int TakeStandardOutput() {
  int answer = dup(STDOUT_FILENO);
  dup2(STDERR_FILENO, STDOUT_FILENO);
  return answer;
}

int Answer(int fd, const json& answer) {
  std::string text = answer.dump() + "\n";
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return 1;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

json Refusal(const char* outcome, const std::string& reason) { return {{"outcome", outcome}, {"reason", reason}}; }

std::string Base64(const std::string& bytes) {
  static const char* kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8 |
                 static_cast<unsigned char>(bytes[i + 2]);
    for (int shift = 18; shift >= 0; shift -= 6) out.push_back(kDigits[(v >> shift) & 63]);
  }
  if (i < bytes.size()) {
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out.push_back(kDigits[(v >> 18) & 63]);
    out.push_back(kDigits[(v >> 12) & 63]);
    out.push_back(i + 1 < bytes.size() ? kDigits[(v >> 6) & 63] : '=');
    out.push_back('=');
  }
  return out;
}

json Picture(const json& request) {
  const json& size = request["picture"];
  auto side = [&](const char* key) {
    return size.is_object() && size.contains(key) && size[key].is_number_integer() ? size[key].get<int>() : 0;
  };
  auto doc = request.find("document");
  if (doc == request.end() || !doc->is_string()) return Refusal("bad_request", "no \"document\"");
  std::string error;
  std::string png = LevelPicture::Png(doc->get<std::string>(), side("width"), side("height"), &error);
  if (png.empty())
    return Refusal(error.rfind("the document", 0) == 0 ? "not_a_level" : "bad_request", error);
  return {{"outcome", "picture"}, {"png", Base64(png)}};
}

json Verify(const json& request) {
  if (!request.is_object()) return Refusal("bad_request", "the request is not a JSON object");
  auto frames = request.find("frames");
  if (frames == request.end() || !frames->is_number_integer() || frames->get<std::int64_t>() < 1 ||
      frames->get<std::int64_t>() > LevelRun::kDocumentFrameLimit)
    return Refusal("bad_request", "\"frames\" must be 1 to " + std::to_string(LevelRun::kDocumentFrameLimit));
  auto recording = request.find("recording");
  if (recording == request.end() || !recording->is_string()) return Refusal("bad_request", "no recording");
  InputScript script;
  try {
    script = InputScript::Parse(recording->get<std::string>());
  } catch (const std::exception& e) {
    return Refusal("bad_request", e.what());
  }
  bool wantPath = request.value("path", false);

  LevelRun::Options options;
  options.maxFrames = frames->get<std::int64_t>();
  options.stopAtDeath = false;
  GhostPath path;
  std::string notALevel;
  options.onFrame = [&](std::int64_t frame, PlayerController* p) {
    if (frame == 1) {
      if (!p) notALevel = "no start point";
      else if (!FindObjectOfType<Goal>(true)) notALevel = "no goal";
      if (!notALevel.empty()) return false;
    }
    if (wantPath) {
      // One pose a frame from the first, so a ghost keeps the level's clock; none to show before the character.
      GhostPose pose;
      pose.visible = false;
      if (!NotDestroyed(p)) {
        path.Add(pose);
        return true;
      }
      Transform* t = p->transform();
      pose.x = t->position().x;
      pose.y = t->position().y;
      pose.angle = t->localEulerAngles().z;
      pose.scaleX = t->localScale().x;
      pose.scaleY = t->localScale().y;
      pose.visible = !p->isDead;
      path.Add(pose);
    }
    return true;
  };

  RunResult r;
  if (auto doc = request.find("document"); doc != request.end() && doc->is_string()) {
    r = LevelRun::PlayDocument(doc->get<std::string>(), script, options);
    if (r.outcome == RunResult::Outcome::Missing) return Refusal("not_a_level", "the document does not build");
  } else if (auto builtin = request.find("builtin"); builtin != request.end() && builtin->is_number_integer()) {
    r = LevelRun::Play(builtin->get<int>(), script, options);
    if (r.outcome == RunResult::Outcome::Missing) return Refusal("bad_request", "no such built-in level");
  } else {
    return Refusal("bad_request", "neither \"document\" nor \"builtin\"");
  }
  if (!notALevel.empty()) return Refusal("not_a_level", notALevel);
  if (r.outcome == RunResult::Outcome::Win) {
    json out = {{"outcome", "win"}, {"frame", r.frame}, {"deaths", r.deaths}};
    if (wantPath) out["path"] = path.Encode();
    return out;
  }
  if (r.deaths > 0) return {{"outcome", "death"}, {"frame", r.firstDeathFrame}};
  return {{"outcome", "ended"}, {"frame", r.frame}};
}

}  // namespace

int main() {
  int answerFd = TakeStandardOutput();
  std::string text;
  char buffer[65536];
  for (;;) {
    std::size_t n = std::fread(buffer, 1, sizeof buffer, stdin);
    if (n == 0) break;
    text.append(buffer, n);
    if (text.size() > kMaxRequestBytes) return Answer(answerFd, Refusal("bad_request", "the request is too large"));
  }
  json request = json::parse(text, nullptr, false);
  if (request.is_discarded()) return Answer(answerFd, Refusal("bad_request", "the request is not JSON"));
  if (request.is_object() && request.contains("picture")) return Answer(answerFd, Picture(request));
  return Answer(answerFd, Verify(request));
}
