// umb_replay: plays built-in levels headless from their recorded input and reports win, death or time-out.
//   umb_replay [--levels DIR] [--input FILE] [--through] [N | N-M | all]...
#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "tools/levelc/runtime/builtin_levels.h"
#include "platform/engine/game_object.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/light2d.h"
#include "platform/tween/tween_manager.h"
#include "play/ghost_request.h"
#include "play/local_runs.h"
#include "play/player_controller.h"
#include "play/render_bridge.h"
#include "play/smooth_follow_camera2d.h"
#include "tools/replay/level_run.h"

using namespace umb;

namespace {
std::string DefaultLevelsDir() {
  if (const char* root = std::getenv("UMB_SOURCE_DIR")) return std::string(root) + "/assets/levels";
  return UMB_DEFAULT_LEVELS_DIR;
}

/// Each level once, framed whole: the follow camera and the opening pan are stopped at frame 2 and the camera
/// is put over the middle of the grid with a view that holds all of it.
int Thumbnails(const std::vector<int>& levels, const std::string& dir) {
  std::filesystem::create_directories(dir);
  LevelRun::Install(true, 480, 270);
  int failed = 0;
  for (int n : levels) {
    Vec2i size = LevelRun::GridSize(n);
    if (size.x == 0) {
      ++failed;
      continue;
    }
    char file[64];
    std::snprintf(file, sizeof file, "/Level%03d.png", n);
    LevelRun::RequestScreenshot(4, dir + file);
    LevelRun::Options opt;
    opt.maxFrames = 4;
    opt.onFrame = [size](std::int64_t frame, PlayerController*) {
      if (frame != 2) return true;
      TweenManager::Instance().KillAll();
      // The whole level lit a little: in play only the lights show it.
      Lighting::setGlobalLight({0.7f, 0.8f, 1, 1}, 0.7f);
      GameObject* cam = RenderBridge::MainCamera();
      if (!cam) return true;
      if (auto* follow = cam->GetComponent<SmoothFollowCamera2D>()) follow->setEnabled(false);
      float w = size.x * 0.64f, h = size.y * 0.64f;
      cam->transform()->setPosition({w / 2, h / 2, cam->transform()->position().z});
      RenderBridge::SetOrthographicSize(cam, std::max(h / 2, w / 2 / (16.0f / 9.0f)) * 1.04f);
      return true;
    };
    LevelRun::Play(n, InputScript(), opt);
    std::printf("%s%s\n", dir.c_str(), file);
  }
  return failed ? 1 : 0;
}

int Usage() {
  std::cerr << "usage: umb_replay [--levels DIR] [--input FILE] [--through] [--trace] [--shot F:FILE] LEVEL...\n"
               "  LEVEL is a number 1..100, a range N-M or \"all\" (every compiled level).\n"
               "  --input plays FILE instead of DIR/LevelNNN.input (one level only).\n"
               "  --shot FRAME:FILE writes that frame as a PNG (one level; repeatable).\n"
               "  --thumbs DIR writes DIR/LevelNNN.png: the whole level, small, with the character at its start.\n"
               "  --table prints a Markdown table: level, area, frames to the goal, seconds, deaths, the\n"
               "          narrowest timing window the solver noted in the recording, and the level's intent.\n"
               "  --trace prints the player every 15 frames.\n"
               "  --hashes prints \"LEVEL FRAME HASH\" per level: the frame-by-frame trace the campaign test\n"
               "           checks (tests/campaign/replay_traces.txt is this output for all levels).\n"
               "  --states prints \"LEVEL FRAME TRACE STATE\" per level: the trace and the hash of the whole world\n"
               "           after the last frame (every transform and body), for comparing runs bit for bit.\n"
               "  --ghost-input FILE races a ghost: FILE's run is played first, unseen, and its path replayed beside\n"
               "           the run that is shown (one level; --ghost-name NAME labels it).\n"
               "  --through plays on after deaths (reports the death count) instead of stopping at the first.\n"
               "Exit status 0 when every level was won without a death.\n";
  return 2;
}
}  // namespace

int main(int argc, char** argv) {
  std::string dir = DefaultLevelsDir(), inputFile, ghostInput, ghostName = "GHOST";
  bool through = false, trace = false, table = false, hashes = false, states = false;
  std::string thumbs;
  std::vector<std::pair<std::int64_t, std::string>> shots;
  std::vector<int> levels;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--levels" && i + 1 < argc) dir = argv[++i];
    else if (a == "--input" && i + 1 < argc) inputFile = argv[++i];
    else if (a == "--ghost-input" && i + 1 < argc) ghostInput = argv[++i];
    else if (a == "--ghost-name" && i + 1 < argc) ghostName = argv[++i];
    else if (a == "--through") through = true;
    else if (a == "--trace") trace = true;
    else if (a == "--table") table = true;
    else if (a == "--hashes") hashes = true;
    else if (a == "--states") states = true;
    else if (a == "--thumbs" && i + 1 < argc) thumbs = argv[++i];
    else if (a == "--shot" && i + 1 < argc) {
      std::string v = argv[++i];
      std::size_t colon = v.find(':');
      if (colon == std::string::npos || std::atoll(v.c_str()) <= 0) return Usage();
      shots.push_back({std::atoll(v.c_str()), v.substr(colon + 1)});
    }
    else if (a == "all") for (const auto& l : CompiledLevels()) levels.push_back(l.number);
    else if (a.find('-') != std::string::npos && a[0] != '-') {
      int from = std::atoi(a.c_str()), to = std::atoi(a.c_str() + a.find('-') + 1);
      for (int n = from; n <= to; ++n) levels.push_back(n);
    } else if (std::atoi(a.c_str()) > 0) levels.push_back(std::atoi(a.c_str()));
    else return Usage();
  }
  if (levels.empty() || (!inputFile.empty() && levels.size() != 1)) return Usage();
  if ((!shots.empty() || !ghostInput.empty()) && levels.size() != 1) return Usage();
  if (!thumbs.empty()) return Thumbnails(levels, thumbs);
  LevelRun::Install(!shots.empty());
  if (!ghostInput.empty()) {
    // The ghost's path as the server's check writes it: one pose a frame, hidden before the character exists.
    GhostPath path;
    LevelRun::Options ghost;
    ghost.stopAtDeath = false;
    ghost.onFrame = [&path](std::int64_t, PlayerController* p) {
      GhostPose pose;
      pose.visible = false;
      if (p && IsAlive(p)) {
        Transform* t = p->transform();
        pose = {t->position().x, t->position().y, t->localEulerAngles().z, t->localScale().x, t->localScale().y, !p->isDead};
      }
      path.Add(pose);
      return true;
    };
    try {
      RunResult r = LevelRun::Play(levels[0], InputScript::Load(ghostInput), ghost);
      std::printf("ghost: %s at frame %lld\n", OutcomeName(r.outcome), static_cast<long long>(r.frame));
    } catch (const std::exception& e) {
      std::fprintf(stderr, "umb_replay: %s\n", e.what());
      return 2;
    }
    GhostRequest::Set(LocalRuns::KeyOf(LevelPlayType::Normal, levels[0] - 1, ""), std::move(path), ghostName);
  }
  for (const auto& [frame, file] : shots) LevelRun::RequestScreenshot(frame, file);

  int failed = 0;
  if (states) {
    std::printf("# level frame trace state (umb_replay --states)\n");
  } else if (hashes) {
    std::printf("# level frame trace (umb_replay --hashes all)\n");
  } else if (table)
    std::printf("| level | area | result | frames | seconds | deaths | window | intent |\n"
                "|---|---|---|---|---|---|---|---|\n");
  else
    std::printf("%-6s %-8s %7s %6s\n", "level", "result", "frame", "deaths");
  for (int n : levels) {
    std::string path = inputFile.empty() ? LevelRun::InputPath(dir, n) : inputFile;
    InputScript script;
    try {
      script = InputScript::Load(path);
    } catch (const std::exception& e) {
      std::printf("%03d    no-input %7s %6s  %s\n", n, "-", "-", e.what());
      ++failed;
      continue;
    }
    LevelRun::Options opt;
    opt.stopAtDeath = !through;
    if (trace)
      opt.onFrame = [](std::int64_t frame, PlayerController* p) {
        if (frame % 15 == 0 && p) {
          Vec3 pos = p->transform()->position();
          Vec2 v = p->physicsBody ? p->physicsBody->velocity() : Vec2{};
          std::printf("  %5lld  pos %7.2f %7.2f  vel %6.2f %6.2f  %s%s%s\n", static_cast<long long>(frame), pos.x, pos.y,
                      v.x, v.y, p->enabled() ? "on" : "off", p->isDead ? " dead" : "", p->isTouched ? " touch" : "");
        }
        return true;
      };
    RunResult r = LevelRun::Play(n, script, opt);
    if (states) {
      std::printf("%03d %lld %016llx %016llx\n", n, static_cast<long long>(r.frame),
                  static_cast<unsigned long long>(r.trace), static_cast<unsigned long long>(r.finalState));
    } else if (hashes) {
      std::printf("%03d %lld %016llx\n", n, static_cast<long long>(r.frame), static_cast<unsigned long long>(r.trace));
    } else if (table) {
      std::string window = "-", intent;
      if (std::ifstream in(path); in)
        for (std::string line; std::getline(in, line);)
          if (auto at = line.find("timing window "); at != std::string::npos)
            window = line.substr(at + 14, line.find(' ', at + 14) - at - 14);
      if (const char* json = CompiledLevelJson(n)) {
        auto j = nlohmann::json::parse(json, nullptr, false);
        if (!j.is_discarded()) intent = j.value("intent", std::string());
      }
      static const char* kAreas[] = {"UMBRAFEN", "ABADDON", "HARDER", "DEADZONE", "GRAVITY", "DOOR"};
      int index = n - 1;
      const char* area = index < 80 ? kAreas[index / 20] : index < 90 ? kAreas[4] : kAreas[5];
      std::printf("| %03d | %s | %s | %lld | %.2f | %d | %s | %s |\n", n, area, OutcomeName(r.outcome),
                  static_cast<long long>(r.frame), r.frame / 60.0, r.deaths, window.c_str(), intent.c_str());
    } else {
      std::printf("%03d    %-8s %7lld %6d\n", n, OutcomeName(r.outcome), static_cast<long long>(r.frame), r.deaths);
    }
    if (r.outcome != RunResult::Outcome::Win || r.deaths != 0) ++failed;
  }
  if (!table && !hashes && !states) std::printf("%zu passed, %d failed\n", levels.size() - failed, failed);
  return failed ? 1 : 0;
}
