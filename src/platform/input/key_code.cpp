/*
 * Converts between KeyCode values and the upper-case names scripts use. One table of irregular
 * names is searched in both directions, while letters, digits and function keys are computed from
 * their distance to A, Alpha0 and F1, so those three runs must stay contiguous in the enum.
 * Reading folds case and aliases first, and a written key name reads back as the same key.
 */
#include "platform/input/key_code.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace umb {

namespace {
struct Named { KeyCode key; const char* name; };
constexpr Named kNames[] = {
    {KeyCode::LeftArrow, "LEFT"}, {KeyCode::RightArrow, "RIGHT"}, {KeyCode::UpArrow, "UP"},
    {KeyCode::DownArrow, "DOWN"}, {KeyCode::Return, "ENTER"}, {KeyCode::Space, "SPACE"},
    {KeyCode::Escape, "ESCAPE"}, {KeyCode::Backspace, "BACKSPACE"}, {KeyCode::Tab, "TAB"},
    {KeyCode::Delete, "DELETE"}, {KeyCode::Home, "HOME"}, {KeyCode::End, "END"},
    {KeyCode::LeftShift, "LSHIFT"}, {KeyCode::RightShift, "RSHIFT"}, {KeyCode::LeftControl, "LCTRL"},
    {KeyCode::RightControl, "RCTRL"}, {KeyCode::LeftAlt, "LALT"}, {KeyCode::RightAlt, "RALT"},
};
// Each right-hand name must be one that kNames holds, because the alias is replaced before that
// table is searched.
constexpr std::pair<const char*, const char*> kAliases[] = {
    {"RETURN", "ENTER"}, {"ESC", "ESCAPE"}, {"LEFTARROW", "LEFT"}, {"RIGHTARROW", "RIGHT"},
    {"UPARROW", "UP"}, {"DOWNARROW", "DOWN"}, {"BACKSPACE", "BACKSPACE"}, {"DEL", "DELETE"},
};
}  // namespace

std::string KeyCodeName(KeyCode key) {
  for (const auto& n : kNames)
    if (n.key == key) return n.name;
  int k = static_cast<int>(key);
  if (key >= KeyCode::A && key <= KeyCode::Z) return std::string(1, static_cast<char>('A' + k - static_cast<int>(KeyCode::A)));
  if (key >= KeyCode::Alpha0 && key <= KeyCode::Alpha9)
    return std::string(1, static_cast<char>('0' + k - static_cast<int>(KeyCode::Alpha0)));
  if (key >= KeyCode::F1 && key <= KeyCode::F12) {
    std::string name = "F";  // appended rather than concatenated: GCC 12 warns falsely on "F" + string
    name += std::to_string(k - static_cast<int>(KeyCode::F1) + 1);
    return name;
  }
  return "NONE";
}

KeyCode KeyCodeFromName(const std::string& raw) {
  std::string name = raw;
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  for (const auto& [alias, real] : kAliases)
    if (name == alias) name = real;
  // "ALPHA7" has six characters and becomes "7"; "ALPHA10" has seven, stays whole and ends as
  // None.
  if (name.rfind("ALPHA", 0) == 0 && name.size() == 6) name = name.substr(5);
  for (const auto& n : kNames)
    if (name == n.name) return n.key;
  if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z')
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (name[0] - 'A'));
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (name[0] - '0'));
  // A lone "F" has already returned as the letter. "F11" gives n = 11 and lands ten places after
  // F1, while "F0" and "F13" fall through to None.
  if (name.size() >= 2 && name[0] == 'F' && std::all_of(name.begin() + 1, name.end(), ::isdigit)) {
    int n = std::stoi(name.substr(1));
    if (n >= 1 && n <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + n - 1);
  }
  return KeyCode::None;
}

}  // namespace umb
