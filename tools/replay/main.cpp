// umb_replay: plays built-in levels (or a level source) headless from their recorded input and reports win,
// death or time-out.
//   umb_replay [--levels DIR] [--input FILE] [--source FILE.lvl] [--through] [N | N-M | all]...
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tools/levelc/runtime/builtin_levels.h"
#include "platform/engine/game_object.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/light2d.h"
#include "platform/render/png_file.h"
#include "platform/render/texture.h"
#include "platform/tween/tween_manager.h"
#include "play/ghost_request.h"
#include "play/local_runs.h"
#include "play/player_controller.h"
#include "play/render_bridge.h"
#include "play/smooth_follow_camera2d.h"
#include "tools/levelc/level_compiler.h"
#include "tools/replay/level_run.h"

using namespace umb;

namespace {
// A set UMB_SOURCE_DIR wins over the directory built in as UMB_DEFAULT_LEVELS_DIR. main takes the
// result as its starting value, so --levels replaces either.
std::string DefaultLevelsDir() {
  if (const char* root = std::getenv("UMB_SOURCE_DIR")) return std::string(root) + "/assets/levels";
  return UMB_DEFAULT_LEVELS_DIR;
}

/// The thumbnails at half size, ten to a row, in level order (the rows of 20-level areas pair up, so each area
/// fills whole rows).
bool ContactSheet(const std::vector<std::string>& thumbs, const std::string& path) {
  constexpr int kColumns = 10;
  std::vector<PngImage> images;
  for (const auto& t : thumbs) {
    PngImage img;
    std::string error;
    // One thumbnail that cannot be read gives up the whole sheet. The file is written as the last
    // step, so no partial sheet is left behind.
    if (!PngFile::Read(t, img, &error)) {
      std::cerr << error << "\n";
      return false;
    }
    images.push_back(std::move(img));
  }
  if (images.empty()) return false;
  // The first image sets the cell size for all: 480x270 gives cells of 240x135. An odd last row or
  // column is dropped by the integer division.
  const int w = images[0].width / 2, h = images[0].height / 2, gap = 4;
  // Rounds up so that a part-filled last row still gets its space: 23 images give (23 + 9) / 10 =
  // 3 rows.
  const int rows = (static_cast<int>(images.size()) + kColumns - 1) / kColumns;
  PngImage sheet;
  // A gap stands left of each column and one more closes the right edge: cells 240 wide give 10 *
  // 244 + 4 = 2444 pixels.
  sheet.width = kColumns * (w + gap) + gap;
  sheet.height = rows * (h + gap) + gap;
  sheet.rgba.assign(static_cast<std::size_t>(sheet.width) * sheet.height * 4, 0);
  // Makes every pixel opaque. The copy below writes channels 0 to 2 and leaves alpha alone, so
  // without this the sheet would be fully transparent.
  for (std::size_t i = 3; i < sheet.rgba.size(); i += 4) sheet.rgba[i] = 255;
  for (std::size_t k = 0; k < images.size(); ++k) {
    const PngImage& img = images[k];
    // The loops below read 2 * w by 2 * h pixels of each image, so one of another size could be
    // read past its end or cropped.
    if (img.width / 2 != w || img.height / 2 != h) return false;
    // Image 13, with cells of 240x135, lands in column 3 of row 1: ox = 4 + 3 * 244 = 736 and oy =
    // 4 + 1 * 139 = 143.
    int ox = gap + static_cast<int>(k % kColumns) * (w + gap), oy = gap + static_cast<int>(k / kColumns) * (h + gap);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        for (int ch = 0; ch < 3; ++ch) {
          // A box of four pixels into one.
          int sum = 0;
          for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx)
              sum += img.rgba[(static_cast<std::size_t>(2 * y + dy) * img.width + 2 * x + dx) * 4 + ch];
          // Four bytes add up to at most 1020, so the average is at most 255 and the cast loses
          // nothing but the fraction.
          sheet.rgba[(static_cast<std::size_t>(oy + y) * sheet.width + ox + x) * 4 + ch] = static_cast<std::uint8_t>(sum / 4);
        }
  }
  std::string error;
  if (!PngFile::Write(path, TextureHandle::Create(sheet.width, sheet.height, std::move(sheet.rgba)), &error)) {
    std::cerr << error << "\n";
    return false;
  }
  std::printf("%s\n", path.c_str());
  return true;
}

/// Each level once, framed whole: the follow camera and the opening pan are stopped at frame 2 and the camera
/// is put over the middle of the grid with a view that holds all of it. With `sheet`, also the contact sheet.
int Thumbnails(const std::vector<int>& levels, const std::string& dir, const std::string& sheet) {
  std::filesystem::create_directories(dir);
  // The renderer keeps the size of the call that adds it. 480x270 is 16:9, the same shape the
  // camera size below is worked out for.
  LevelRun::Install(true, 480, 270);
  int failed = 0;
  std::vector<std::string> written;
  for (int n : levels) {
    Vec2i size = LevelRun::GridSize(n);
    // A missing level has a {0, 0} grid. It counts as failed and is left out of `written`, so on
    // the sheet the later levels move up into its place.
    if (size.x == 0) {
      ++failed;
      continue;
    }
    char file[64];
    std::snprintf(file, sizeof file, "/Level%03d.png", n);
    // The request holds for the next play, so it comes before Play. Frame 4 is the last one played
    // and lies after the camera change of frame 2.
    LevelRun::RequestScreenshot(4, dir + file);
    LevelRun::Options opt;
    opt.maxFrames = 4;
    opt.onFrame = [size](std::int64_t frame, PlayerController*) {
      if (frame != 2) return true;
      // The opening pan runs as a tween. Left alive, it would go on moving the camera after it is
      // placed below.
      TweenManager::Instance().KillAll();
      // The whole level lit a little: in play only the lights show it.
      Lighting::setGlobalLight({0.7f, 0.8f, 1, 1}, 0.7f);
      GameObject* cam = RenderBridge::MainCamera();
      if (!cam) return true;
      if (auto* follow = cam->GetComponent<SmoothFollowCamera2D>()) follow->setEnabled(false);
      // Turns the grid from cells into world units at 0.64 a cell: 30 by 10 cells become 19.2 by
      // 6.4.
      float w = size.x * 0.64f, h = size.y * 0.64f;
      cam->transform()->setPosition({w / 2, h / 2, cam->transform()->position().z});
      // The orthographic size is half the view's height, so the width is first converted through
      // the 16:9 shape and the larger need wins. For 19.2 by 6.4 that is max(3.2, 9.6 / 1.778 =
      // 5.4), and the 4 percent margin makes it about 5.62.
      RenderBridge::SetOrthographicSize(cam, std::max(h / 2, w / 2 / (16.0f / 9.0f)) * 1.04f);
      return true;
    };
    // The outcome is not looked at: with an empty script and four frames, a time-out is the
    // expected end.
    LevelRun::Play(n, InputScript(), opt);
    std::printf("%s%s\n", dir.c_str(), file);
    written.push_back(dir + file);
  }
  if (!sheet.empty() && !ContactSheet(written, sheet)) ++failed;
  return failed ? 1 : 0;
}

// Returns the exit status for a bad command line, so callers can write `return Usage()`. It
// differs from the 1 that stands for levels that failed.
int Usage() {
  std::cerr << "usage: umb_replay [--levels DIR] [--input FILE] [--source FILE.lvl] [--through] [--trace]\n"
               "                  [--trace-stride N] [--profile-dir DIR] [--shot F:FILE] [--states]\n"
               "                  [--ghost-input FILE [--ghost-name NAME]] LEVEL...\n"
               "  LEVEL is a number 1..100, a range N-M or \"all\" (every compiled level).\n"
               "  --input plays FILE instead of DIR/LevelNNN.input (one level only).\n"
               "  --source plays the level source FILE.lvl, compiled now, as the one LEVEL (without one: the\n"
               "          NNN of a LevelNNN.lvl name, else 1); its input is --input or FILE.input beside it.\n"
               "  --shot FRAME:FILE writes that frame as a PNG (one level; repeatable).\n"
               "  --thumbs DIR writes DIR/LevelNNN.png: the whole level, small, with the character at its start.\n"
               "  --sheet FILE with --thumbs: also one picture of them all at half size, ten to a row.\n"
               "  --table prints a Markdown table: level, area, frames to the goal, seconds, deaths, the\n"
               "          narrowest timing window the solver noted in the recording, and the level's intent.\n"
               "  --trace prints the player every 15 frames; --trace-stride N every N frames (implies --trace).\n"
               "  --hashes prints \"LEVEL FRAME HASH\" per level: the frame-by-frame trace the campaign test\n"
               "           checks (tests/campaign/replay_traces.txt is this output for all levels).\n"
               "  --states prints \"LEVEL FRAME TRACE STATE\" per level: the trace and the hash of the whole world\n"
               "           after the last frame (every transform and body), for comparing runs bit for bit.\n"
               "  --ghost-input FILE races a ghost: FILE's run is played first, unseen, and its path replayed beside\n"
               "           the run that is shown (one level; --ghost-name NAME labels it).\n"
               "  --profile-dir keeps the runs' progress in DIR; by default a temporary folder that goes at the\n"
               "          end, so a run never touches a player's progress.\n"
               "  --through plays on after deaths (reports the death count) instead of stopping at the first.\n"
               "Exit status 0 when every level was won without a death.\n";
  return 2;
}
// Compiles the level source at `path` and has it played as level `number`; false (with the reason) on error.
bool UseSource(const std::string& path, int number) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << path << ": error: cannot read the file\n";
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  try {
    // The source goes through parsing, compiling and back to JSON text, the form UseCompiledLevel
    // takes. An error in either of the first two steps leaves the level's present content in
    // place.
    LevelRun::UseCompiledLevel(number, LevelCompiler::Compile(LevelSource::Parse(text.str()), number).dump());
  } catch (const LevelSourceError& e) {
    std::cerr << path << ":" << e.line << ": error: " << e.what() << "\n";
    return false;
  }
  return true;
}

// The number of a "LevelNNN.lvl" file name, or 0.
int NumberOfSource(const std::string& path) {
  // The match holds iterators into the string it was run on, so the file name needs a variable
  // that lives until m[1] is read.
  std::smatch m;
  std::string file = std::filesystem::path(path).filename().string();
  static const std::regex kName(R"(Level(\d{3})\.lvl)");
  // The whole name has to match: "Level042.lvl" gives 42, while "Level42.lvl" and "MyLevel042.lvl"
  // give 0. stoi reads decimal, so leading zeros do no harm.
  return std::regex_match(file, m, kName) ? std::stoi(m[1].str()) : 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir = DefaultLevelsDir(), inputFile, sourceFile, profileDir, ghostInput, ghostName = "GHOST";
  bool through = false, trace = false, table = false, hashes = false, states = false;
  long long traceStride = 15;
  std::string thumbs, sheet;
  std::vector<std::pair<std::int64_t, std::string>> shots;
  std::vector<int> levels;
  for (int i = 1; i < argc; ++i) {
    // An option that takes a value matches only when another argument follows. Without one it
    // falls through the whole chain: its leading '-' keeps it out of the range case, atoi makes it
    // 0, and it ends in Usage.
    std::string a = argv[i];
    if (a == "--levels" && i + 1 < argc) dir = argv[++i];
    else if (a == "--input" && i + 1 < argc) inputFile = argv[++i];
    else if (a == "--ghost-input" && i + 1 < argc) ghostInput = argv[++i];
    else if (a == "--ghost-name" && i + 1 < argc) ghostName = argv[++i];
    else if (a == "--through") through = true;
    else if (a == "--trace") trace = true;
    else if (a == "--trace-stride" && i + 1 < argc) {
      traceStride = std::atoll(argv[++i]);
      // atoll gives 0 for text that is no number. The stride is later the divisor of `frame %
      // traceStride`, so 0 has to be refused here.
      if (traceStride <= 0) return Usage();
      trace = true;
    }
    else if (a == "--source" && i + 1 < argc) sourceFile = argv[++i];
    else if (a == "--profile-dir" && i + 1 < argc) profileDir = argv[++i];
    else if (a == "--table") table = true;
    else if (a == "--hashes") hashes = true;
    else if (a == "--states") states = true;
    else if (a == "--thumbs" && i + 1 < argc) thumbs = argv[++i];
    else if (a == "--sheet" && i + 1 < argc) sheet = argv[++i];
    else if (a == "--shot" && i + 1 < argc) {
      std::string v = argv[++i];
      std::size_t colon = v.find(':');
      // atoll stops at the colon, so "120:out.png" gives frame 120 and file "out.png". The split
      // is at the first colon; later ones stay part of the file name.
      if (colon == std::string::npos || std::atoll(v.c_str()) <= 0) return Usage();
      shots.push_back({std::atoll(v.c_str()), v.substr(colon + 1)});
    }
    else if (a == "all") for (const auto& l : CompiledLevels()) levels.push_back(l.number);
    else if (a.find('-') != std::string::npos && a[0] != '-') {
      // atoi stops at the dash: "3-7" gives 3 and 7, and adds levels 3 to 7. A reversed range such
      // as "7-3" adds none.
      int from = std::atoi(a.c_str()), to = std::atoi(a.c_str() + a.find('-') + 1);
      for (int n = from; n <= to; ++n) levels.push_back(n);
    } else if (std::atoi(a.c_str()) > 0) levels.push_back(std::atoi(a.c_str()));
    else return Usage();
  }
  if (!sourceFile.empty()) {
    if (levels.size() > 1) return Usage();
    if (levels.empty()) levels.push_back(NumberOfSource(sourceFile) > 0 ? NumberOfSource(sourceFile) : 1);
    // The recording is looked for beside the source: "x/Level012.lvl" leads to "x/Level012.input".
    // An explicit --input has already filled the name and is kept.
    if (inputFile.empty()) inputFile = std::filesystem::path(sourceFile).replace_extension(".input").string();
  }
  if (levels.empty() || (!inputFile.empty() && levels.size() != 1)) return Usage();
  if ((!shots.empty() || !ghostInput.empty()) && levels.size() != 1) return Usage();
  // Has to come before Install, which otherwise sets up a temporary folder for the progress, and
  // before the first play.
  if (!profileDir.empty() && !LevelRun::UseProfileFolder(profileDir)) {
    std::cerr << "umb_replay: the profile folder " << profileDir << " cannot be used\n";
    return 2;
  }
  // Runs ahead of the thumbnails, the ghost and the normal plays, so all of them see the freshly
  // compiled level in place of the built-in one.
  if (!sourceFile.empty() && !UseSource(sourceFile, levels.front())) return 1;
  if (!sheet.empty() && thumbs.empty()) return Usage();
  if (!thumbs.empty()) return Thumbnails(levels, thumbs, sheet);
  // The renderer is added just for screenshots; other runs simulate without drawing.
  LevelRun::Install(!shots.empty());
  if (!ghostInput.empty()) {
    // The ghost's path as the server's check writes it: one pose a frame, hidden before the character exists.
    GhostPath path;
    LevelRun::Options ghost;
    // The ghost's run goes on through respawns, so its path lasts until the win or the time-out
    // and not just to the first death.
    ghost.stopAtDeath = false;
    ghost.onFrame = [&path](std::int64_t, PlayerController* p) {
      GhostPose pose;
      pose.visible = false;
      // The player can be absent in a frame. The hidden default pose is then recorded all the
      // same, which keeps one pose per frame and the ghost in step with the shown run.
      if (NotDestroyed(p)) {
        Transform* t = p->transform();
        // The last value is the visibility: the ghost is hidden while its character is dead.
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
    // The key takes a zero-based level index, so level 12 is asked for as 11. The path is moved
    // out here, after the play whose callback filled it by reference.
    GhostRequest::Set(LocalRuns::KeyOf(LevelPlayType::Normal, levels[0] - 1, ""), std::move(path), ghostName);
  }
  // Requested after the ghost's run on purpose: a request belongs to the next play, and an earlier
  // one would be spent on the run that is not shown.
  for (const auto& [frame, file] : shots) LevelRun::RequestScreenshot(frame, file);

  int failed = 0;
  // When several formats are given, --states comes before --hashes and --hashes before --table.
  // The loop below tests them in the same order, so header and rows agree.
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
    // A recording that cannot be loaded fails its own level, and the remaining levels are still
    // played.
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
      opt.onFrame = [traceStride](std::int64_t frame, PlayerController* p) {
        if (frame % traceStride == 0 && p) {
          Vec3 pos = p->transform()->position();
          Vec2 v = p->physicsBody ? p->physicsBody->velocity() : Vec2{};
          std::printf("  %5lld  pos %7.2f %7.2f  vel %6.2f %6.2f  %s%s%s\n", static_cast<long long>(frame), pos.x, pos.y,
                      v.x, v.y, p->enabled() ? "on" : "off", p->isDead ? " dead" : "", p->isTouched ? " touch" : "");
        }
        return true;
      };
    RunResult r = LevelRun::Play(n, script, opt);
    if (states) {
      // Hashes are padded to 16 hex digits, the full 64 bits, so two outputs can be compared as
      // plain text.
      std::printf("%03d %lld %016llx %016llx\n", n, static_cast<long long>(r.frame),
                  static_cast<unsigned long long>(r.trace), static_cast<unsigned long long>(r.finalState));
    } else if (hashes) {
      std::printf("%03d %lld %016llx\n", n, static_cast<long long>(r.frame), static_cast<unsigned long long>(r.trace));
    } else if (table) {
      std::string window = "-", intent;
      // Takes the word after "timing window " (14 characters), so "narrowest timing window 5
      // frames" gives "5". The last such line wins, and a recording without one keeps "-".
      if (std::ifstream in(path); in)
        for (std::string line; std::getline(in, line);)
          if (auto at = line.find("timing window "); at != std::string::npos)
            window = line.substr(at + 14, line.find(' ', at + 14) - at - 14);
      if (const char* json = LevelRun::LevelJson(n)) {
        // With exceptions off, broken JSON comes back as a discarded value, and the intent column
        // stays empty.
        auto j = nlohmann::json::parse(json, nullptr, false);
        if (!j.is_discarded()) intent = j.value("intent", std::string());
      }
      static const char* kAreas[] = {"UMBRAFEN", "ABADDON", "HARDER", "DEADZONE", "GRAVITY", "DOOR"};
      int index = n - 1;
      // The first 80 levels form four areas of 20, then two of 10 follow: level 45 has index 44
      // and 44 / 20 = 2, HARDER; level 81 is GRAVITY and level 91 DOOR.
      const char* area = index < 80 ? kAreas[index / 20] : index < 90 ? kAreas[4] : kAreas[5];
      std::printf("| %03d | %s | %s | %lld | %.2f | %d | %s | %s |\n", n, area, OutcomeName(r.outcome),
                  static_cast<long long>(r.frame), r.frame / 60.0, r.deaths, window.c_str(), intent.c_str());
    } else {
      std::printf("%03d    %-8s %7lld %6d\n", n, OutcomeName(r.outcome), static_cast<long long>(r.frame), r.deaths);
    }
    // Under --through a level can be won after deaths; that still counts as failed, in line with
    // the exit status.
    if (r.outcome != RunResult::Outcome::Win || r.deaths != 0) ++failed;
  }
  if (!table && !hashes && !states) std::printf("%zu passed, %d failed\n", levels.size() - failed, failed);
  return failed ? 1 : 0;
}
