/*
 * Holds the boards the win dialog talks to. Until some are installed, a do-nothing base answers
 * every call with false, so callers need no null check.
 */
#include "play/ui/play_boards.h"

#include "platform/log/debug.h"

namespace umb {

namespace {
// Returned by reference so that install and uninstall can assign it.
PlayBoards*& Current() {
  static PlayBoards* current = nullptr;
  return current;
}
}  // namespace

bool PlayBoards::Connected() { return false; }

bool PlayBoards::RequestBoard(const std::string&, Show) {
  Debug::Log("Level board: not connected");
  return false;
}

bool PlayBoards::Race(const std::string&) {
  Debug::Log("Ghost race: not connected");
  return false;
}

PlayBoards& PlayBoards::Installed() {
  static PlayBoards none;
  return Current() ? *Current() : none;
}

void InstallPlayBoards(PlayBoards& boards) { Current() = &boards; }
void UninstallPlayBoards() { Current() = nullptr; }

}  // namespace umb
