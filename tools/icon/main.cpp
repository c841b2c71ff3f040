// umb_icon: writes the game's application icon at the given sizes (run by the build for the installed icons).
#include <charconv>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>

#include "platform/render/png_file.h"
#include "tools/icon/app_icon_painter.h"

// Paints and writes one PNG for each SIZE FILE pair, so a valid call has an odd argc of at least
// three. Pairs are handled in order and the first failure ends the run, leaving files already
// written in place. A malformed size such as "48px" exits with 2, like wrong usage, while one
// outside the painter's range arrives as an exception and exits with 1.
int main(int argc, char** argv) {
  if (argc < 3 || argc % 2 == 0) {
    std::fputs("usage: umb_icon SIZE FILE [SIZE FILE ...]\n", stderr);
    return 2;
  }
  for (int i = 1; i + 1 < argc; i += 2) {
    std::filesystem::path file = argv[i + 1];
    std::string error;
    int size = 0;
    auto [end, ec] = std::from_chars(argv[i], argv[i] + std::strlen(argv[i]), size);
    if (ec != std::errc() || *end != '\0') {
      std::fprintf(stderr, "umb_icon: not a size in pixels: %s\n", argv[i]);
      return 2;
    }
    try {
      if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
      if (!umb::PngFile::Write(file, umb::AppIconPainter::Paint(size), &error)) {
        std::fprintf(stderr, "umb_icon: %s\n", error.c_str());
        return 1;
      }
    } catch (const std::exception& e) {
      std::fprintf(stderr, "umb_icon: %s %s: %s\n", argv[i], file.c_str(), e.what());
      return 1;
    }
  }
  return 0;
}
