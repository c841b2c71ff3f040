// libFuzzer main for the level decoding path (clang only): run with the seeds in corpus/.
#include "level_decode_fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  umb::FuzzLevelDecode(data, size);
  return 0;
}
