// umb_picdiff: compares two pictures, or every PNG of one folder with the same name in another.
//   umb_picdiff [--tolerance N] OLD NEW
// A pixel differs when one of its channels moves by more than N levels (0..255, default 0). Prints one line
// per picture; exit status 0 when no picture differs and none is missing or of another size.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/render/png_file.h"

namespace fs = std::filesystem;
using umb::PngFile;
using umb::PngImage;

namespace {

// Prints the result for one pair and returns whether it passes. Changes within the tolerance pass,
// while a file that can't be read or has another size fails.
bool Compare(const std::string& name, const std::string& a, const std::string& b, int tolerance) {
  PngImage pa, pb;
  std::string error;
  if (!PngFile::Read(a, pa, &error) || !PngFile::Read(b, pb, &error)) {
    std::printf("%-28s MISSING  %s\n", name.c_str(), error.c_str());
    return false;
  }
  if (pa.width != pb.width || pa.height != pb.height) {
    std::printf("%-28s SIZE     %dx%d against %dx%d\n", name.c_str(), pa.width, pa.height, pb.width, pb.height);
    return false;
  }
  long long changed = 0, beyond = 0;
  int maxDelta = 0;
  // The box starts inside out, so the first changed pixel sets all four sides.
  int x0 = pa.width, y0 = pa.height, x1 = -1, y1 = -1;
  for (std::size_t i = 0; i < pa.rgba.size(); i += 4) {
    int d = 0;
    // A pixel's change is the largest of its first three channels: (10, 20, 30) against (12, 15,
    // 30) gives 5. The fourth byte takes no part.
    for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(pa.rgba[i + c] - pb.rgba[i + c]));
    if (d > 0) {
      ++changed;
      // Four bytes make a pixel, and rows follow each other: at width 10, byte 92 is pixel 23, so
      // x is 3 and y is 2.
      int x = static_cast<int>(i / 4 % pa.width), y = static_cast<int>(i / 4 / pa.width);
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    if (d > tolerance) ++beyond;
    maxDelta = std::max(maxDelta, d);
  }
  const long long total = static_cast<long long>(pa.width) * pa.height;
  // With tolerance 3, a largest change of 2 is CLOSE and one of 4 is DIFFERS.
  const char* verdict = changed == 0 ? "SAME" : beyond == 0 ? "CLOSE" : "DIFFERS";
  std::printf("%-28s %-8s %lld of %lld pixels changed (%.3f %%), largest channel change %d, %lld beyond %d\n",
              name.c_str(), verdict, changed, total, 100.0 * changed / total, maxDelta, beyond, tolerance);
  if (changed) std::printf("%-28s          changes lie within x %d..%d, y %d..%d\n", "", x0, x1, y0, y1);
  return beyond == 0;
}

}  // namespace

int main(int argc, char** argv) {
  int tolerance = 0;
  std::vector<std::string> paths;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // As the last argument the option has no value and counts as a path.
    if (a == "--tolerance" && i + 1 < argc) tolerance = std::atoi(argv[++i]);
    else paths.push_back(a);
  }
  if (paths.size() != 2) {
    std::fprintf(stderr, "usage: umb_picdiff [--tolerance N] OLD NEW   (two PNG files or two folders of them)\n");
    return 2;
  }
  bool ok = true;
  // The first folder decides which names are compared; pictures found only in the second are not
  // looked at.
  if (fs::is_directory(paths[0])) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(paths[0]))
      if (e.path().extension() == ".png") names.push_back(e.path().filename().string());
    // Directory order is unspecified, so sorting keeps the report stable.
    std::sort(names.begin(), names.end());
    if (names.empty()) {
      std::fprintf(stderr, "umb_picdiff: no pictures in %s\n", paths[0].c_str());
      return 2;
    }
    // Compare stands before `&& ok` so that it still runs, and prints its line, after an earlier
    // picture has failed.
    for (const auto& n : names) ok = Compare(n, paths[0] + "/" + n, paths[1] + "/" + n, tolerance) && ok;
  } else {
    ok = Compare(fs::path(paths[1]).filename().string(), paths[0], paths[1], tolerance);
  }
  return ok ? 0 : 1;
}
