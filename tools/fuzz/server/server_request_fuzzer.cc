// libFuzzer main for the server's request router (clang only): run with the seeds in corpus/.
#include "server_request_fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  umb::FuzzServerRequest(data, size);
  return 0;
}
