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
#include "play/player_controller.h"
#include "tools/replay/level_run.h"

using namespace umb;

namespace {
std::string DefaultLevelsDir() {
  if (const char* root = std::getenv("UMB_SOURCE_DIR")) return std::string(root) + "/assets/levels";
  return UMB_DEFAULT_LEVELS_DIR;
}

int Usage() {
  std::cerr << "usage: umb_replay [--levels DIR] [--input FILE] [--through] [--trace] [--shot F:FILE] LEVEL...\n"
               "  LEVEL is a number 1..100, a range N-M or \"all\" (every compiled level).\n"
               "  --input plays FILE instead of DIR/LevelNNN.input (one level only).\n"
               "  --shot FRAME:FILE writes that frame as a PNG (one level; repeatable).\n"
               "  --table prints a Markdown table: level, area, frames to the goal, seconds, deaths, the\n"
               "          narrowest timing window the solver noted in the recording, and the level's intent.\n"
               "  --trace prints the player every 15 frames.\n"
               "  --through plays on after deaths (reports the death count) instead of stopping at the first.\n"
               "Exit status 0 when every level was won without a death.\n";
  return 2;
}
}  // namespace

int main(int argc, char** argv) {
  std::string dir = DefaultLevelsDir(), inputFile;
  bool through = false, trace = false, table = false;
  std::vector<std::pair<std::int64_t, std::string>> shots;
  std::vector<int> levels;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--levels" && i + 1 < argc) dir = argv[++i];
    else if (a == "--input" && i + 1 < argc) inputFile = argv[++i];
    else if (a == "--through") through = true;
    else if (a == "--trace") trace = true;
    else if (a == "--table") table = true;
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
  if (!shots.empty() && levels.size() != 1) return Usage();
  LevelRun::Install(!shots.empty());
  for (const auto& [frame, file] : shots) LevelRun::RequestScreenshot(frame, file);

  int failed = 0;
  if (table)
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
    if (table) {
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
  if (!table) std::printf("%zu passed, %d failed\n", levels.size() - failed, failed);
  return failed ? 1 : 0;
}
