/*
 * Checks and builds stored level documents. Validation takes the layers off from the outside in
 * (base64, gzip, JSON, digest), then looks for the two arrays a map must hold, and stops at the
 * first failure. Encoding puts the layers on with the same canonical writer and digest, so a
 * document validates only under the key text it was made with.
 */
#include "server/level_validator.h"

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/json/canonical_json.h"
#include "server/crypto_utils.h"
#include "server/json_guard.h"

namespace umb {
namespace {

using Json = nlohmann::ordered_json;

// Limits the text after unpacking, since a small gzip member can expand many times over.
constexpr std::size_t kMaxDocumentBytes = 4 * 1024 * 1024;
// The game's decoder refuses deeper or wider documents; checked before the parse, which recurses per level.
constexpr int kMaxDepth = 16;
constexpr std::size_t kMaxMembers = 64;

// Capitals are refused because the digest is compared as text and handed on as the document's
// identity.
bool IsLowerHex32(const std::string& s) {
  if (s.size() != 32) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

bool Fail(std::string* why, const char* reason) {
  if (why) *why = reason;
  return false;
}

}  // namespace

// `*keyText` is written only on success. Spaces around a number are dropped; an empty item, such
// as one after a trailing comma, or a sign makes the list fail.
bool ParseLevelKeyList(const std::string& list, std::string* keyText) {
  std::string text;
  int count = 0;
  std::size_t pos = 0;
  for (;;) {
    std::size_t comma = list.find(',', pos);
    std::string item = list.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
    while (!item.empty() && item.front() == ' ') item.erase(item.begin());
    while (!item.empty() && item.back() == ' ') item.pop_back();
    // Ten digits are enough for 4294967295, and the cap keeps stoull from throwing on overflow.
    if (item.empty() || item.size() > 10 || item.find_first_not_of("0123456789") != std::string::npos) return false;
    unsigned long long v = std::stoull(item);
    if (v > 0xFFFFFFFFull || ++count > 30) return false;
    // The numbers run together without separators and lose leading zeros: "007,12" adds "712".
    text += std::to_string(v);
    if (comma == std::string::npos) break;
    pos = comma + 1;
  }
  // A 31st number has already failed in the loop, so this catches lists that are too short.
  if (count != 30) return false;
  *keyText = text;
  return true;
}

std::string DefaultLevelKeyText() {
  // The game's built-in list (the level document module holds the same); documents move only between equal lists.
  static const char* const kBuiltIn =
      "3955907549,3167608540,4002325176,2697159250,1996043673,2261926209,3688894962,514034062,2378595851,4256704151,"
      "1129979641,1488722447,3912970349,806888941,1962514850,504015403,4242522963,650089063,4150963905,3965946496,"
      "1272613323,486071995,3328489417,2199463684,2446652700,406009563,712567385,177417872,3763115768,4014313859";
  std::string text;
  // An override that does not parse leaves `text` empty, and the built-in list is used.
  if (const char* env = std::getenv("UMB_LEVEL_SECRET_KEYS"); env && ParseLevelKeyList(env, &text)) return text;
  ParseLevelKeyList(kBuiltIn, &text);
  return text;
}

bool ValidateLevelText(const std::string& text, const std::string& keyText, std::string* why, std::string* digest) {
  if (text.empty()) return Fail(why, "empty document");
  auto packed = Base64Decode(text);
  if (!packed) return Fail(why, "not base64");
  auto plain = GunzipBounded(*packed, kMaxDocumentBytes);
  if (!plain) return Fail(why, "not a single gzip member (or too large)");
  if (!JsonGuard::Check(*plain, kMaxDepth, kMaxMembers)) return Fail(why, "nests too deep or holds too many members");
  // The `false` turns exceptions off, so bad JSON comes back as a discarded value.
  Json wrapper = Json::parse(*plain, nullptr, false);
  if (wrapper.is_discarded() || !wrapper.is_object()) return Fail(why, "not a JSON object");
  auto dt = wrapper.find("dt");
  auto k = wrapper.find("k");
  if (dt == wrapper.end() || !dt->is_object()) return Fail(why, "no map object");
  if (k == wrapper.end() || !k->is_string() || !IsLowerHex32(k->get<std::string>())) return Fail(why, "no digest");
  std::string canonical;
  CanonicalJson::Write(*dt, canonical);
  // The digest covers "dt" as written anew from the parsed value, so the spacing of the stored
  // JSON does not matter.
  if (Md5Hex(keyText + canonical) != k->get<std::string>()) return Fail(why, "digest mismatch");
  auto objects = dt->find("objects");
  auto tilemaps = dt->find("tilemaps");
  if (objects == dt->end() || !objects->is_array() || tilemaps == dt->end() || !tilemaps->is_array())
    return Fail(why, "map object lacks objects or tilemaps");
  if (digest) *digest = k->get<std::string>();
  return true;
}

std::string EncodeLevelText(const std::string& mapJson, const std::string& keyText) {
  // One level less than validation allows, because the wrapper adds one around the map. Text that
  // passes here but is not JSON makes the parse below throw.
  if (!JsonGuard::Check(mapJson, kMaxDepth - 1, kMaxMembers)) throw std::invalid_argument("map nests too deep");
  Json dt = Json::parse(mapJson);
  std::string canonical;
  CanonicalJson::Write(dt, canonical);
  std::string wrapper = "{\"dt\":" + canonical + ",\"v\":1,\"k\":\"" + Md5Hex(keyText + canonical) + "\"}";
  return Base64Encode(Gzip(wrapper));
}

}  // namespace umb
