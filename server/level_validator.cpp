#include "server/level_validator.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "server/crypto_utils.h"

namespace umb {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::size_t kMaxDocumentBytes = 4 * 1024 * 1024;

// Numbers are doubles written with at most 15 significant digits, exponent form outside 1e-5 .. 1e15.
void WriteNumber(double v, std::string& out) {
  if (v == 0) v = 0;  // folds -0 into 0
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.15G", v);
  out += buf;
}

// The game's writer: no whitespace, members in stored order, strings without escaping.
void WriteCanonical(const Json& j, std::string& out) {
  switch (j.type()) {
    case Json::value_t::object: {
      out += '{';
      bool first = true;
      for (auto it = j.begin(); it != j.end(); ++it) {
        if (!first) out += ',';
        first = false;
        out += '"';
        out += it.key();
        out += "\":";
        WriteCanonical(it.value(), out);
      }
      out += '}';
      break;
    }
    case Json::value_t::array: {
      out += '[';
      bool first = true;
      for (const auto& e : j) {
        if (!first) out += ',';
        first = false;
        WriteCanonical(e, out);
      }
      out += ']';
      break;
    }
    case Json::value_t::string:
      out += '"';
      out += j.get_ref<const std::string&>();
      out += '"';
      break;
    case Json::value_t::boolean: out += j.get<bool>() ? "true" : "false"; break;
    case Json::value_t::number_integer: WriteNumber(static_cast<double>(j.get<std::int64_t>()), out); break;
    case Json::value_t::number_unsigned: WriteNumber(static_cast<double>(j.get<std::uint64_t>()), out); break;
    case Json::value_t::number_float: WriteNumber(j.get<double>(), out); break;
    default: out += "null"; break;
  }
}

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

std::string DefaultLevelKeyText() {
  static const unsigned long kKeys[30] = {
      2654435761u, 40503u,      2246822519u, 3266489917u, 668265263u,  374761393u,  1103515245u, 12345u,
      1664525u,    1013904223u, 22695477u,   134775813u,  214013u,     2531011u,    69069u,      1812433253u,
      2147483647u, 16807u,      48271u,      3141592653u, 2718281828u, 1618033988u, 1414213562u, 1732050807u,
      2236067977u, 577215664u,  1202056903u, 4294967291u, 123456789u,  362436069u};
  std::string text;
  for (unsigned long k : kKeys) text += std::to_string(k);
  return text;
}

bool ValidateLevelText(const std::string& text, const std::string& keyText, std::string* why) {
  if (text.empty()) return Fail(why, "empty document");
  auto packed = Base64Decode(text);
  if (!packed) return Fail(why, "not base64");
  auto plain = GunzipBounded(*packed, kMaxDocumentBytes);
  if (!plain) return Fail(why, "not a single gzip member (or too large)");
  Json wrapper = Json::parse(*plain, nullptr, false);
  if (wrapper.is_discarded() || !wrapper.is_object()) return Fail(why, "not a JSON object");
  auto dt = wrapper.find("dt");
  auto k = wrapper.find("k");
  if (dt == wrapper.end() || !dt->is_object()) return Fail(why, "no map object");
  if (k == wrapper.end() || !k->is_string() || !IsLowerHex32(k->get<std::string>())) return Fail(why, "no digest");
  std::string canonical;
  WriteCanonical(*dt, canonical);
  if (Md5Hex(keyText + canonical) != k->get<std::string>()) return Fail(why, "digest mismatch");
  auto objects = dt->find("objects");
  auto tilemaps = dt->find("tilemaps");
  if (objects == dt->end() || !objects->is_array() || tilemaps == dt->end() || !tilemaps->is_array())
    return Fail(why, "map object lacks objects or tilemaps");
  return true;
}

std::string EncodeLevelText(const std::string& mapJson, const std::string& keyText) {
  Json dt = Json::parse(mapJson);
  std::string canonical;
  WriteCanonical(dt, canonical);
  std::string wrapper = "{\"dt\":" + canonical + ",\"v\":1,\"k\":\"" + Md5Hex(keyText + canonical) + "\"}";
  return Base64Encode(Gzip(wrapper));
}

}  // namespace umb
