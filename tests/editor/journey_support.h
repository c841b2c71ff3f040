#pragma once
// The journeys' tools: screen points of the editor at a window size, input scripts, and the game binary run on them.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "editor_fixture.h"

namespace umb::test {

namespace fs = std::filesystem;

/// Screen points of the editor's controls and cells at one window size (canvas of 720 units high, the world at
/// the editor's first zoom of 4 with the camera at the origin).
struct Layout {
  int w, h = 720;
  std::string Name() const { return std::to_string(w) + "x" + std::to_string(h); }
  float cx() const { return w / 2.0f; }
  static std::string P(float x, float y) { return std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y)); }
  std::string Canvas(float x, float yFromTop) const { return P(cx() + x, yFromTop); }
  /// From the right edge (the side panel).
  std::string Right(float fromRight, float yFromTop) const { return P(w - fromRight, yFromTop); }
  std::string Cell(int x, int y) const {
    float wx = 0.64f * x + 0.32f, wy = 0.64f * y + 0.32f;
    return P(cx() + 90 * wx, 360 - 90 * wy);
  }
  std::string Tab(int i) const { return P(cx() - 84 - 320 + 640.0f / 7 * (i + 0.5f), 554); }
  std::string Item(int i, int n) const { return P(cx() - 84 + (i - (n - 1) / 2.0f) * 122, 648); }
};

/// A frame-numbered input script written as the game reads it.
class Script {
 public:
  int f = 30;
  Script& Click(const std::string& at, int wait) {
    _s << f << " click " << at << "\n";
    f += wait;
    return *this;
  }
  Script& Down(const std::string& at, int wait) {
    _s << f << " down " << at << "\n";
    f += wait;
    return *this;
  }
  Script& Move(const std::string& at, int wait) {
    _s << f << " move " << at << "\n";
    f += wait;
    return *this;
  }
  Script& Up(int wait) {
    _s << f << " up\n";
    f += wait;
    return *this;
  }
  Script& Key(const std::string& name, int wait) {
    _s << f << " key " << name << "\n";
    f += wait;
    return *this;
  }
  Script& Wait(int frames) {
    f += frames;
    return *this;
  }
  std::string Text() const { return _s.str(); }

 private:
  std::ostringstream _s;
};

class JourneyBase : public EditorFixture {
 protected:
  void Init(int width) {
    L.w = width;
    profile = _dir.path() / "profile";
    fs::create_directories(profile);
    shots = fs::path(UMB_EDITOR_SHOTS) / L.Name();
    fs::create_directories(shots);
  }
  /// A profile on which the first twenty levels are done (the editor opens from level 20 on).
  void PrepareProfile() {
    UserDefault::Close();
    ASSERT_TRUE(UserDefault::OpenIn(profile));
    for (int level = 1; level <= 20; ++level) UserDefault::setTimeByLevel(level, 12.5f);
    UserDefault::setCurrentLevel(20);
    UserDefault::Close();
  }
  int Run(const std::string& script, long frames, const std::string& extra) {
    fs::path input = _dir.path() / "journey.input";
    std::ofstream(input) << script;
    std::string cmd = std::string(UMB_GAME_BINARY) + " --headless --size " + L.Name() + " --data-dir " +
                      profile.string() + " --input " + input.string() + " --frames " + std::to_string(frames) + " " +
                      extra + " > " + (_dir.path() / "out.txt").string() + " 2>&1";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Output() const {
    std::ifstream in(_dir.path() / "out.txt");
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::string Shot(int frame, const std::string& name) const {
    return "--screenshot " + std::to_string(frame) + ":" + (shots / (name + ".png")).string() + " ";
  }
  Layout L;
  fs::path profile, shots;
};

}  // namespace umb::test
