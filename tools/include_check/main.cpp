// umb_include_check: checks every quoted include of src/, server/ and tools/ against the order of layers in
// docs/architecture.md.
//   umb_include_check [ROOT]     (ROOT defaults to the source tree this tool was built from)
#include <cstdio>
#include <string>

#include "tools/include_check/include_order.h"

int main(int argc, char** argv) {
  std::string root = argc > 1 ? argv[1] : UMB_DEFAULT_SOURCE_DIR;
  if (argc > 2 || root == "-h" || root == "--help") {
    std::fprintf(stderr, "usage: umb_include_check [ROOT]\n");
    return 2;
  }
  std::string error;
  auto order = umb::IncludeOrder::FromFile(root + "/docs/architecture.md", error);
  if (!order) {
    std::fprintf(stderr, "umb_include_check: %s\n", error.c_str());
    return 2;
  }
  auto violations = order->Check(root);
  for (const auto& v : violations) std::printf("%s:%d: %s\n", v.file.c_str(), v.line, v.message.c_str());
  if (!violations.empty()) return 1;
  std::printf("umb_include_check: every include follows the order of %zu layers\n", order->layers().size());
  return 0;
}
