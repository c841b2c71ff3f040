// umb_verifier_double: answers as umbrafen-verify does without playing anything. By default every run wins
// in exactly the frames it claims; a line "# double: MODE" in the recording picks another behaviour, so tests
// can see what the server makes of a verifier that dies, crashes, runs out of time or tries the network.
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

int main() {
  std::string text((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
  nlohmann::json request = nlohmann::json::parse(text, nullptr, false);
  std::string recording = request.is_object() ? request.value("recording", std::string()) : std::string();
  long long frames = request.is_object() ? request.value("frames", 0LL) : 0;
  std::string mode;
  if (auto at = recording.find("# double: "); at != std::string::npos)
    mode = recording.substr(at + 10, recording.find('\n', at) - at - 10);

  nlohmann::json answer = {{"outcome", "win"}, {"frame", frames}, {"deaths", 0}, {"path", "ghost-of-" + std::to_string(frames)}};
  if (mode == "die") {
    answer = {{"outcome", "death"}, {"frame", frames / 2}};
  } else if (mode == "crash") {
    std::abort();
  } else if (mode == "spin") {
    for (;;) asm volatile("");
  } else if (mode == "sleep") {
    for (;;) pause();
  } else if (mode == "socket") {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    answer = fd >= 0 ? nlohmann::json{{"outcome", "win"}, {"frame", frames}, {"network", "open"}}
                     : nlohmann::json{{"outcome", "not_a_level"}, {"reason", std::string("no socket: ") + std::strerror(errno)}};
  } else if (mode == "memory") {
    std::vector<char*> blocks;
    for (int i = 0; i < 64; ++i) {
      char* p = static_cast<char*>(std::malloc(64u << 20));
      if (!p) return 3;
      std::memset(p, 1, 64u << 20);
      blocks.push_back(p);
    }
  } else if (mode == "noise") {
    std::cout << "not json";
    return 0;
  }
  std::cout << answer.dump() << "\n";
  return 0;
}
