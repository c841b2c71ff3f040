/*
 * Parses the arguments and runs the game for its exit code; a bad argument prints the usage to
 * stderr and returns 2, help returns 0.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/app_options.h"
#include "app/game_app.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = umb::ParseAppOptions(args, error);
  if (!options) {
    std::fprintf(stderr, "umbrafen: %s\n%s", error.c_str(), umb::AppUsage().c_str());
    return 2;
  }
  if (options->showHelp) {
    std::fputs(umb::AppUsage().c_str(), stdout);
    return 0;
  }
  return umb::GameApp(*options).Run();
}
