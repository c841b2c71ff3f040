// umb_solver: searches finger timings that win built-in levels and writes their recordings.
//   umb_solver [--levels DIR] [--beam W] [--step S] [--budget N] [--measure] [--dry] N | N-M ...
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/solver/solver.h"

extern char** environ;

using namespace umb;

namespace {
std::string DefaultLevelsDir() {
  if (const char* root = std::getenv("UMB_SOURCE_DIR")) return std::string(root) + "/assets/levels";
  return UMB_DEFAULT_LEVELS_DIR;
}

int Usage() {
  std::cerr << "usage: umb_solver [--levels DIR] [--beam W] [--step S] [--budget N] [--measure] [--dry] [-v] LEVEL...\n"
               "  LEVEL is a number 1..100 or a range N-M. Writes DIR/LevelNNN.input for each level it wins\n"
               "  (after checking the recording in a fresh process); --dry only reports.\n"
               "  --measure searches nothing: it centres the presses of the level's present recording (one made\n"
               "  by hand, say) and reports and writes it as a found one; -v prints every press's window.\n"
               "  Prints: level, result, win frame, toggles, narrowest timing window (frames), plays, seconds.\n"
               "Exit status 0 when every level was won.\n";
  return 2;
}

/// The presses and releases of a recording after the tap that skips the pan; empty when it has another form.
std::vector<std::int64_t> RecordedToggles(const std::string& text) {
  std::vector<std::int64_t> frames;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // Cuts off a comment. Without a '#', find gives npos and substr keeps the whole line.
    std::istringstream row(line.substr(0, line.find('#')));
    long long frame = 0;
    std::string what;
    // Blank lines and lines holding just a comment have no frame and word to read, so they are
    // passed over.
    if (!(row >> frame >> what)) continue;
    bool down = what == "down";
    if (!down && what != "up") return {};
    // Presses and releases have to alternate, starting with a press: an even count so far calls
    // for "down", an odd one for "up". Two presses in a row reject the recording.
    if (down != (frames.size() % 2 == 0)) return {};
    frames.push_back(frame);
  }
  // The first pair has to be exactly the solver's own skip tap, since it is removed from the
  // result. A recording of nothing but that tap also comes back empty.
  if (frames.size() < 2 || frames[0] != LevelSolver::kSkipDown || frames[1] != LevelSolver::kSkipUp) return {};
  return {frames.begin() + 2, frames.end()};
}

bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

/// Plays the recording once in a new process, as the campaign test will: state left over from thousands of
/// plays in this process must not be what made it win.
bool VerifyFresh(const char* self, int number, const std::string& file) {
  std::string n = std::to_string(number);
  // The pointers in argv point into these strings, so the list is complete before they are taken
  // and lives until the child has started.
  std::vector<std::string> args = {self, "--verify", n, file};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  // /proc/self/exe is the running program itself, so the child is the same binary however this one
  // was called; `self` is merely its argv[0]. posix_spawn returns an error number, with 0 for
  // success.
  if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  // A child that was ended by a signal has not exited normally, so a crash counts as a failed
  // check.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The child's side of VerifyFresh: the answer travels back as the exit status, 0 for a win without
// a death. A recording that cannot be loaded gives 1.
int Verify(int number, const std::string& file) {
  try {
    RunResult r = LevelRun::Play(number, InputScript::Load(file));
    return r.outcome == RunResult::Outcome::Win && r.deaths == 0 ? 0 : 1;
  } catch (const std::exception&) {
    return 1;
  }
}
}  // namespace

int main(int argc, char** argv) {
  std::string dir = DefaultLevelsDir();
  LevelSolver::Options opt;
  bool dry = false, verbose = false, measure = false;
  std::vector<int> levels;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Returns at once, before any search is set up. VerifyFresh passes exactly these three
    // arguments.
    if (a == "--verify" && i + 2 < argc) return Verify(std::atoi(argv[i + 1]), argv[i + 2]);
    // For the numeric options below, text that is no number or a value under 1 becomes 1.
    if (a == "--levels" && i + 1 < argc) dir = argv[++i];
    else if (a == "--beam" && i + 1 < argc) opt.beam = std::max(1, std::atoi(argv[++i]));
    else if (a == "--step" && i + 1 < argc) opt.step = std::max(1, std::atoi(argv[++i]));
    else if (a == "--budget" && i + 1 < argc) opt.budget = std::max(1, std::atoi(argv[++i]));
    else if (a == "--dry") dry = true;
    else if (a == "--measure") measure = true;
    else if (a == "-v") verbose = true;
    else if (a.find('-') != std::string::npos && a[0] != '-') {
      int from = std::atoi(a.c_str()), to = std::atoi(a.c_str() + a.find('-') + 1);
      for (int n = from; n <= to; ++n) levels.push_back(n);
    } else if (std::atoi(a.c_str()) > 0) levels.push_back(std::atoi(a.c_str()));
    else return Usage();
  }
  if (levels.empty()) return Usage();
  if (verbose) opt.log = [](const std::string& s) { std::fprintf(stderr, "%s\n", s.c_str()); };

  int failed = 0;
  std::printf("%-6s %-8s %7s %7s %9s %7s %7s\n", "level", "result", "frame", "toggles", "window", "plays", "seconds");
  for (int n : levels) {
    std::string text;
    const std::string src = LevelRun::SourcePath(dir, n);
    if (!ReadFile(src, text)) {
      std::printf("%03d    no-source\n", n);
      ++failed;
      continue;
    }
    LevelSource source;
    try {
      source = LevelSource::Parse(text);
    } catch (const LevelSourceError& e) {
      std::printf("%03d    broken   %s:%d: %s\n", n, src.c_str(), e.line, e.what());
      ++failed;
      continue;
    }
    // The source on disk gives the solver its description, but the plays use the compiled level. A
    // level with a source and no compiled form therefore has nothing to play.
    if (LevelRun::FrameLimit(n) == 0) {
      std::printf("%03d    not compiled in (rebuild)\n", n);
      ++failed;
      continue;
    }
    auto t0 = std::chrono::steady_clock::now();
    LevelSolver solver(n, source, opt);
    LevelSolver::Result r;
    if (measure) {
      std::string recorded;
      std::vector<std::int64_t> toggles;
      // An unreadable recording leaves the list empty and ends in the same message as one of
      // another form.
      if (ReadFile(LevelRun::InputPath(dir, n), recorded)) toggles = RecordedToggles(recorded);
      if (toggles.empty()) {
        std::printf("%03d    no recording of the form \"%lld down, %lld up, presses...\"\n", n,
                    static_cast<long long>(LevelSolver::kSkipDown), static_cast<long long>(LevelSolver::kSkipUp));
        ++failed;
        continue;
      }
      r = solver.Polish(toggles);
    } else {
      r = solver.Solve();
    }
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::string status = r.won ? "win" : "unsolved";
    if (r.won && !dry) {
      const std::string out = LevelRun::InputPath(dir, n);
      // The new recording is written beside the old one and takes its name once it has passed, so
      // a failed check leaves the old one untouched.
      const std::string tmp = out + ".tmp";
      {
        // The inner block closes the file, which puts its whole content on disk before the child
        // process reads it.
        std::ofstream f(tmp, std::ios::binary);
        // umb_replay --table searches recordings for the words "timing window " and takes the
        // number after them, so this wording and that search have to change together.
        f << "# umb_solver: wins at frame " << r.frame << ", narrowest timing window " << r.window << " frames\n"
          << "# the tap at " << LevelSolver::kSkipDown << " skips the opening pan\n"
          << r.script.ToText();
        if (!f) {
          std::printf("%03d    cannot write %s\n", n, tmp.c_str());
          ++failed;
          continue;
        }
      }
      if (!VerifyFresh(argv[0], n, tmp)) {
        std::filesystem::remove(tmp);
        status = "unstable";  // won here, lost in a fresh process: the recording is not written
      } else {
        // Within one directory the rename replaces an existing recording in a single step, so a
        // reader finds either the old or the new one whole.
        std::filesystem::rename(tmp, out);
      }
    }
    std::printf("%03d    %-8s %7lld %7zu %9d %7lld %7.1f\n", n, status.c_str(), static_cast<long long>(r.frame),
                r.toggles.size(), r.window, static_cast<long long>(r.plays), secs);
    // A search can take long; flushing shows each finished level at once, also when the output
    // goes to a file or pipe.
    std::fflush(stdout);
    // Covers both "unsolved" and "unstable", so a win that did not hold in the fresh process also
    // makes the exit status 1.
    if (status != "win") ++failed;
  }
  return failed ? 1 : 0;
}
