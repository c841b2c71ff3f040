/*
 * Packs a map object into stored text and unpacks it again behind a chain of checks. Writing
 * digests the map's canonical text, wraps map, version and digest together, and compresses the
 * result. Reading inflates under size limits, then takes one of two routes: the flat parser for
 * text already in canonical form, or DecodeText, which builds a tree and rewrites the map before
 * comparing digests. Both routes settle the digest before a map is handed on.
 */
#include "level/level_document_codec.h"

#include "level/encode_utils.h"
#include "level/flat_json.h"
#include "level/json_shape_guard.h"
#include "level/level_digest.h"
#include "level/map_document_reader.h"
#include "platform/json/canonical_json.h"

namespace umb {

namespace {
bool Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}
}  // namespace

// The digest covers the map's text alone, not the wrapper, and comes from the same writer
// DecodeText uses to rebuild that text.
std::string LevelDocumentCodec::Encode(const OrderedJson& mapObject) {
  std::string mapText = CanonicalJson::Write(mapObject);
  OrderedJson wrapper = OrderedJson::object();
  wrapper["dt"] = mapObject;
  wrapper["v"] = kMapVersion;
  wrapper["k"] = LevelDigest::Compute(mapText);
  return EncodeUtils::CompressionString(CanonicalJson::Write(wrapper));
}

bool LevelDocumentCodec::Decode(std::string_view stored, const LevelLimits& limits, OrderedJson& dt,
                                std::string* error) {
  if (stored.empty()) return Fail(error, "empty level text");
  std::string text;
  if (!EncodeUtils::TryDecompressionString(stored, text, limits.maxStoredChars, limits.maxDecodedBytes))
    return Fail(error, "level text is not a compressed document or is too large");
  return DecodeText(text, limits, dt, error);
}

bool LevelDocumentCodec::DecodeText(const std::string& text, const LevelLimits& limits, OrderedJson& dt,
                                    std::string* error) {
  // Runs on the raw text, so depth and member counts are bounded before the parser builds a tree
  // from it.
  if (!JsonShapeGuard::Check(text, limits.maxJsonDepth, limits.maxObjectMembers))
    return Fail(error, "level JSON nests too deep or has too many members");
  OrderedJson wrapper = OrderedJson::parse(text, nullptr, /*allow_exceptions=*/false);
  if (wrapper.is_discarded() || !wrapper.is_object()) return Fail(error, "level text is not a JSON object");
  auto dtIt = wrapper.find("dt");
  auto kIt = wrapper.find("k");
  // The kinds are checked here because get_ref below throws when the value is not a string.
  if (dtIt == wrapper.end() || !dtIt->is_object() || kIt == wrapper.end() || !kIt->is_string())
    return Fail(error, "level document lacks its map or digest");
  // Rewriting drops differences in spacing, but member order still counts, since the ordered tree
  // keeps it.
  if (!LevelDigest::IsValid(CanonicalJson::Write(*dtIt), kIt->get_ref<const std::string&>()))
    return Fail(error, "level digest does not match");
  // Moved out last, so a failed check leaves the caller's `dt` as it was.
  dt = std::move(*dtIt);
  return true;
}

bool LevelDocumentCodec::DecodeDocument(std::string_view stored, const LevelLimits& limits, MapDocument& doc,
                                        std::string* error) {
  if (stored.empty()) return Fail(error, "empty level text");
  std::string text;
  if (!EncodeUtils::TryDecompressionString(stored, text, limits.maxStoredChars, limits.maxDecodedBytes))
    return Fail(error, "level text is not a compressed document or is too large");
  // The game writes documents in canonical form. Read as it stands, such a text is its own rewrite, so the
  // digest is checked over the map's text as stored and the map is read straight into its typed form; any
  // other text takes the full parser and the rewrite, which decide exactly as before.
  FlatJson flat;
  // A refusal here is not an error; it only sends the text to DecodeText.
  if (flat.Parse(text, limits.maxJsonDepth, limits.maxObjectMembers)) {
    FlatJson::Ref dt = flat.root().member("dt"), k = flat.root().member("k");
    if (dt.isObject() && k.isString()) {
      // A mismatch on this route is final and does not fall through to the full parser.
      if (!LevelDigest::IsValid(dt.text(), k.string())) return Fail(error, "level digest does not match");
      return MapDocumentReader::Read(dt, limits, doc, error);
    }
  }
  // Also reached when the flat parse worked but "dt" or "k" is absent or of the wrong kind;
  // DecodeText then supplies the reason.
  OrderedJson dt;
  if (!DecodeText(text, limits, dt, error)) return false;
  return ReadMapDocument(dt, limits, doc, error);
}

std::string LevelDocumentCodec::MapDigest(std::string_view stored, const LevelLimits& limits) {
  if (stored.empty()) return {};
  std::string text;
  if (!EncodeUtils::TryDecompressionString(stored, text, limits.maxStoredChars, limits.maxDecodedBytes)) return {};
  // As in DecodeDocument: a canonical text is its own rewrite.
  FlatJson flat;
  if (flat.Parse(text, limits.maxJsonDepth, limits.maxObjectMembers)) {
    FlatJson::Ref dt = flat.root().member("dt"), k = flat.root().member("k");
    if (dt.isObject() && k.isString()) {
      std::string digest = LevelDigest::Compute(dt.text());
      return digest == k.string() ? digest : std::string();
    }
  }
  OrderedJson dt;
  if (!DecodeText(text, limits, dt, nullptr)) return {};
  // DecodeText has already matched this digest but returns only the map, so it is computed again.
  return LevelDigest::Compute(CanonicalJson::Write(dt));
}

}  // namespace umb
