// umb_large_level: writes the large level of the benchmarks as a stored level text.
//   umb_large_level [OBJECTS] FILE
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tools/large_level/large_level.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: umb_large_level [OBJECTS] FILE   (default 16000 objects)\n");
    return 2;
  }
  int objects = argc == 3 ? std::atoi(argv[1]) : 16000;
  std::string path = argv[argc - 1];
  std::string text = umb::LargeLevel::Stored(objects);
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out) {
    std::fprintf(stderr, "umb_large_level: cannot write %s\n", path.c_str());
    return 1;
  }
  std::printf("%s: %d objects, %zu bytes\n", path.c_str(), objects, text.size());
  return 0;
}
