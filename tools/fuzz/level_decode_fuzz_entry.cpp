#include "level_decode_fuzz_entry.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/json/canonical_json.h"
#include "level/encode_utils.h"
#include "level/json_shape_guard.h"
#include "level/level_digest.h"
#include "level/level_document_codec.h"

namespace umb {

namespace {
// The straight read must decide as the full parse with the rewrite does, and read the same document.
int Checked(std::string_view stored, const LevelLimits& limits) {
  MapDocument straight, full;
  std::string straightError, fullError;
  bool a = LevelDocumentCodec::DecodeDocument(stored, limits, straight, &straightError);
  OrderedJson dt;
  bool b = LevelDocumentCodec::Decode(stored, limits, dt, &fullError) && ReadMapDocument(dt, limits, full, &fullError);
  if (a != b || straightError != fullError ||
      (a && CanonicalJson::Write(MapDocumentToJson(straight)) != CanonicalJson::Write(MapDocumentToJson(full))))
    std::abort();
  return a ? 1 : 0;
}
}  // namespace

int FuzzLevelDecode(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  LevelLimits limits;
  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  if ((data[0] & 1) == 0) return Checked(rest, limits);

  // Map JSON signed over its own text as it stands: only a canonical text may pass the digest this way.
  if (data[0] & 2) {
    std::string wrapper = "{\"dt\":" + std::string(rest) + ",\"v\":1,\"k\":\"" + LevelDigest::Compute(rest) + "\"}";
    return Checked(EncodeUtils::CompressionString(wrapper), limits);
  }
  // Sign whatever map JSON the fuzzer made, then run the full stored-text decode over it.
  if (!JsonShapeGuard::Check(rest, limits.maxJsonDepth, limits.maxObjectMembers)) return 0;
  OrderedJson dt = OrderedJson::parse(rest, nullptr, false);
  if (dt.is_discarded() || !dt.is_object()) return 0;
  return Checked(LevelDocumentCodec::Encode(dt), limits);
}

}  // namespace umb
