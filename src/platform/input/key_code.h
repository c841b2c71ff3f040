#pragma once
#include <string>

namespace umb {

/// The keys the game and the interface read.
enum class KeyCode {
  None,
  LeftArrow, RightArrow, UpArrow, DownArrow,
  Return, Space, Escape, Backspace, Tab, Delete, Home, End,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};

/// Upper-case name as scripts write it ("SPACE", "ENTER", "ESCAPE", "LEFT", "A", "0", "F11").
std::string KeyCodeName(KeyCode key);
/// Reads a name case-insensitively, also "RETURN", "ESC", "UPARROW", "ALPHA1"; KeyCode::None when unknown.
KeyCode KeyCodeFromName(const std::string& name);

}  // namespace umb
