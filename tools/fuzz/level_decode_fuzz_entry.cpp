#include "level_decode_fuzz_entry.h"

#include <string_view>

#include "level/json_shape_guard.h"
#include "level/level_document_codec.h"

namespace umb {

int FuzzLevelDecode(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  LevelLimits limits;
  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  MapDocument doc;
  if ((data[0] & 1) == 0) return LevelDocumentCodec::DecodeDocument(rest, limits, doc) ? 1 : 0;

  // Sign whatever map JSON the fuzzer made, then run the full stored-text decode over it.
  if (!JsonShapeGuard::Check(rest, limits.maxJsonDepth, limits.maxObjectMembers)) return 0;
  OrderedJson dt = OrderedJson::parse(rest, nullptr, false);
  if (dt.is_discarded() || !dt.is_object()) return 0;
  std::string stored = LevelDocumentCodec::Encode(dt);
  return LevelDocumentCodec::DecodeDocument(stored, limits, doc) ? 1 : 0;
}

}  // namespace umb
