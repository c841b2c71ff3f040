#include "play/ui/play_boards.h"

#include "platform/log/debug.h"

namespace umb {

namespace {
struct Links {
  PlayBoards::BoardFn board;
  PlayBoards::RaceFn race;
};
Links& L() {
  static Links links;
  return links;
}
}  // namespace

void PlayBoards::ConnectBoard(BoardFn fn) { L().board = std::move(fn); }
void PlayBoards::ConnectRace(RaceFn fn) { L().race = std::move(fn); }
void PlayBoards::DisconnectAll() { L() = {}; }
bool PlayBoards::Connected() { return L().board && L().race; }

bool PlayBoards::RequestBoard(const std::string& levelId, Show show) {
  if (!L().board) {
    Debug::Log("Level board: not connected");
    return false;
  }
  L().board(levelId, std::move(show));
  return true;
}

bool PlayBoards::Race(const std::string& levelId) {
  if (!L().race) {
    Debug::Log("Ghost race: not connected");
    return false;
  }
  L().race(levelId);
  return true;
}

}  // namespace umb
