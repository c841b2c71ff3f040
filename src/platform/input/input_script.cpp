/*
 * Turns a text recording of input into lists of actions keyed by frame number, and back into text.
 * Parsing goes line by line and hands its actions to the same Add methods that code can call
 * directly, so both ways build the same lists. Add picks the target: the last scene block once
 * there is one, else the frames outside blocks. A click or key press is split on the way in, into
 * a press in its frame and a release in the next, so playback just looks up a frame.
 */
#include "platform/input/input_script.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace umb {

namespace {
// Accepts one word as a whole or not at all: "12px" stops std::stof after 2 of 4 characters and
// fails, as do "nan" and "inf". The output may have been written even when the result is false.
bool ReadFloat(std::istringstream& in, float& out) {
  std::string word;
  if (!(in >> word)) return false;
  try {
    std::size_t used = 0;
    out = std::stof(word, &used);
    return used == word.size() && std::isfinite(out);
  } catch (const std::exception&) {
    return false;
  }
}

std::string Num(float v) {
  std::ostringstream o;
  o << v;
  return o.str();
}
}  // namespace

InputScript InputScript::Parse(const std::string& text) {
  InputScript script;
  std::istringstream lines(text);
  std::string line;
  int lineNo = 0;
  while (std::getline(lines, line)) {
    ++lineNo;
    // Cut before any word is read, so a # ends typed text too: "5 text a#b" types a.
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream in(line);
    std::string frameWord, verb;
    if (!(in >> frameWord)) continue;
    auto fail = [&](const std::string& why) {
      throw std::runtime_error("input script line " + std::to_string(lineNo) + ": " + why);
    };
    if (frameWord == "scene") {
      std::string name, extra;
      if (!(in >> name)) fail("scene needs a scene name");
      if (in >> extra) fail("unexpected \"" + extra + "\"");
      script.BeginScene(name);
      continue;
    }
    std::int64_t frame = 0;
    try {
      std::size_t used = 0;
      frame = std::stoll(frameWord, &used);
      // std::stoll stops at the first character that is no digit, so "12a" is caught by this
      // length check. The std::runtime_error thrown here passes the catch below, which is for the
      // invalid_argument and out_of_range of std::stoll itself.
      if (used != frameWord.size()) fail("frame number expected, got \"" + frameWord + "\"");
    } catch (const std::logic_error&) {
      fail("frame number expected, got \"" + frameWord + "\"");
    }
    if (frame < 1) fail("frame numbers start at 1");
    if (!(in >> verb)) fail("action expected after the frame number");
    Vec2 p;
    if (verb == "down") {
      // The position is optional, so the rest of the line is first probed for a word: "5 down"
      // leaves the position empty for playback to choose, while "5 down 10" fails for want of y.
      std::string rest;
      std::getline(in, rest);
      std::istringstream args(rest);
      std::string probe;
      if (args >> probe) {
        std::istringstream both(rest);
        if (!ReadFloat(both, p.x) || !ReadFloat(both, p.y)) fail("down takes no position or two numbers");
        script.AddDown(frame, p);
      } else {
        script.AddDown(frame);
      }
    } else if (verb == "up") {
      script.AddUp(frame);
    } else if (verb == "move" || verb == "click") {
      if (!ReadFloat(in, p.x) || !ReadFloat(in, p.y)) fail(verb + " needs two numbers");
      verb == "move" ? script.AddMove(frame, p) : script.AddClick(frame, p);
    } else if (verb == "key") {
      std::string chord;
      if (!(in >> chord)) fail("key needs a key name");
      // "LCTRL+C": every key of a chord goes down this frame, in order, and up the next.
      std::vector<KeyCode> keys;
      // Traced on LCTRL+C: plus is 5, so LCTRL is taken and from becomes 6; no further plus is
      // found, so C is the last name and the loop ends.
      for (std::size_t from = 0;;) {
        std::size_t plus = chord.find('+', from);
        std::string name = chord.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
        KeyCode key = KeyCodeFromName(name);
        if (key == KeyCode::None) fail("unknown key \"" + name + "\"");
        keys.push_back(key);
        if (plus == std::string::npos) break;
        from = plus + 1;
      }
      for (KeyCode key : keys) script.AddKey(frame, key);
    } else if (verb == "back") {
      script.AddBack(frame);
    } else if (verb == "wheel") {
      if (!ReadFloat(in, p.y)) fail("wheel needs a number");
      script.AddWheel(frame, p.y);
    } else if (verb == "bdown" || verb == "bup") {
      int button = 0;
      if (!(in >> button) || button < 1 || button > 2) fail(verb + " takes the button 1 (right) or 2 (middle)");
      script.AddButton(frame, button, verb == "bdown");
    } else if (verb == "text") {
      std::string rest;
      std::getline(in, rest);
      if (!rest.empty() && rest.front() == ' ') rest.erase(0, 1);
      if (rest.empty()) fail("text needs something to type");
      script.AddText(frame, rest);
      continue;  // the rest of the line was the text
    } else {
      fail("unknown action \"" + verb + "\"");
    }
    std::string extra;
    if (in >> extra) fail("unexpected \"" + extra + "\"");
  }
  return script;
}

InputScript InputScript::Load(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) throw std::runtime_error("cannot read input script " + path);
  std::ostringstream all;
  all << f.rdbuf();
  return Parse(all.str());
}

void InputScript::Add(std::int64_t frame, Action action) {
  (_blocks.empty() ? _frames : _blocks.back().frames)[frame].push_back(action);
}

void InputScript::BeginScene(const std::string& scene) { _blocks.push_back({scene, {}}); }

// The frames outside blocks go through Add, so with a block already open they land in it. The
// blocks must be copied afterwards, or those frames would go into the last copied block.
void InputScript::Append(const InputScript& other) {
  for (auto& [frame, actions] : other._frames)
    for (auto& a : actions) Add(frame, a);
  for (auto& block : other._blocks) _blocks.push_back(block);
}
void InputScript::AddDown(std::int64_t frame, std::optional<Vec2> position) { Add(frame, {Kind::Down, position}); }
void InputScript::AddUp(std::int64_t frame) { Add(frame, {Kind::Up, std::nullopt}); }
void InputScript::AddMove(std::int64_t frame, Vec2 position) { Add(frame, {Kind::Move, position}); }
void InputScript::AddClick(std::int64_t frame, Vec2 position) {
  AddDown(frame, position);
  AddUp(frame + 1);
}
// A key added at frame 5 is released at 6 by an action of its own, so playback keeps no list of
// keys to let go.
void InputScript::AddKey(std::int64_t frame, KeyCode key) {
  Add(frame, {Kind::KeyPress, std::nullopt, key});
  Add(frame + 1, {Kind::KeyRelease, std::nullopt, key});
}
void InputScript::AddBack(std::int64_t frame) { Add(frame, {Kind::Back, std::nullopt}); }
void InputScript::AddWheel(std::int64_t frame, float dy) { Add(frame, {Kind::Wheel, Vec2{0, dy}}); }
void InputScript::AddText(std::int64_t frame, const std::string& text) {
  Add(frame, {Kind::Text, std::nullopt, KeyCode::None, text});
}
// Action has no field for a button, so its number travels in position.x; playback and WriteFrames
// cast it back to int, which is exact for 1 and 2.
void InputScript::AddButton(std::int64_t frame, int button, bool down) {
  Add(frame, {down ? Kind::ButtonDown : Kind::ButtonUp, Vec2{static_cast<float>(button), 0}});
}

const std::vector<InputScript::Action>& InputScript::ActionsAt(std::int64_t frame) const {
  static const std::vector<Action> none;
  auto it = _frames.find(frame);
  return it == _frames.end() ? none : it->second;
}

const std::vector<InputScript::Action>& InputScript::SceneActionsAt(std::size_t block, std::int64_t frame) const {
  static const std::vector<Action> none;
  if (block >= _blocks.size()) return none;
  auto it = _blocks[block].frames.find(frame);
  return it == _blocks[block].frames.end() ? none : it->second;
}

std::int64_t InputScript::lastFrame() const { return _frames.empty() ? 0 : _frames.rbegin()->first; }

// Frames outside blocks must be written first, since a numbered line after a scene line belongs to
// that scene.
std::string InputScript::ToText() const {
  std::ostringstream out;
  WriteFrames(out, _frames);
  for (auto& block : _blocks) {
    out << "scene " << block.scene << '\n';
    WriteFrames(out, block.frames);
  }
  return out.str();
}

// Works from the stored actions, so a click comes out as a down and an up line, and a chord as one
// key line for each key. Moves, wheel turns and buttons dereference the position unchecked because
// their Add methods set it.
void InputScript::WriteFrames(std::ostream& out, const Frames& frames) {
  // Key releases are implied by "key"; writing them would press twice on reading back.
  for (auto& [frame, actions] : frames)
    for (auto& a : actions) {
      switch (a.kind) {
        case Kind::Down:
          out << frame << " down";
          if (a.position) out << ' ' << Num(a.position->x) << ' ' << Num(a.position->y);
          out << '\n';
          break;
        case Kind::Up: out << frame << " up\n"; break;
        case Kind::Move: out << frame << " move " << Num(a.position->x) << ' ' << Num(a.position->y) << '\n'; break;
        case Kind::KeyPress: out << frame << " key " << KeyCodeName(a.key) << '\n'; break;
        case Kind::KeyRelease: break;
        case Kind::Back: out << frame << " back\n"; break;
        case Kind::Wheel: out << frame << " wheel " << Num(a.position->y) << '\n'; break;
        case Kind::ButtonDown: out << frame << " bdown " << static_cast<int>(a.position->x) << '\n'; break;
        case Kind::ButtonUp: out << frame << " bup " << static_cast<int>(a.position->x) << '\n'; break;
        case Kind::Text: out << frame << " text " << a.text << '\n'; break;
      }
    }
}

}  // namespace umb
