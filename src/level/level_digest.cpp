/*
 * Computes an MD5 over the key text followed by the map text, and checks stored digests against
 * it. One key set serves the whole process; it is built on first use and can be replaced through
 * SetSecretKeys. Digests depend on that set, so the keys must be in place before computing or
 * checking.
 */
#include "level/level_digest.h"

#include <openssl/evp.h>

#include <charconv>
#include <cstdlib>

namespace umb {

namespace {
LevelDigest::Keys& CurrentKeys() {
  // Runs once, so later changes to the environment have no effect. A malformed variable leaves the
  // defaults, since ParseKeys writes only on success.
  static LevelDigest::Keys keys = [] {
    LevelDigest::Keys k = LevelDigest::DefaultSecretKeys();
    if (const char* env = std::getenv("UMB_LEVEL_SECRET_KEYS")) LevelDigest::ParseKeys(env, k);
    return k;
  }();
  return keys;
}
}  // namespace

const LevelDigest::Keys& LevelDigest::DefaultSecretKeys() {
  static const Keys keys = {3955907549u, 3167608540u, 4002325176u, 2697159250u, 1996043673u, 2261926209u,
                            3688894962u, 514034062u,  2378595851u, 4256704151u, 1129979641u, 1488722447u,
                            3912970349u, 806888941u,  1962514850u, 504015403u,  4242522963u, 650089063u,
                            4150963905u, 3965946496u, 1272613323u, 486071995u,  3328489417u, 2199463684u,
                            2446652700u, 406009563u,  712567385u,  177417872u,  3763115768u, 4014313859u};
  return keys;
}

const LevelDigest::Keys& LevelDigest::SecretKeys() { return CurrentKeys(); }
void LevelDigest::SetSecretKeys(const Keys& keys) { CurrentKeys() = keys; }

// Needs exactly as many decimal values as Keys holds; spaces around a value are allowed, but signs
// and values over 32 bits are refused.
bool LevelDigest::ParseKeys(std::string_view text, Keys& out) {
  Keys parsed{};
  std::size_t n = 0;
  std::size_t pos = 0;
  // `<=` lets a trailing comma produce an empty last item, which is refused.
  while (pos <= text.size()) {
    std::size_t comma = text.find(',', pos);
    std::string_view item = text.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
    std::uint32_t v = 0;
    auto res = std::from_chars(item.data(), item.data() + item.size(), v);
    if (item.empty() || res.ec != std::errc() || res.ptr != item.data() + item.size() || n >= parsed.size())
      return false;
    parsed[n++] = v;
    if (comma == std::string_view::npos) break;
    pos = comma + 1;
  }
  if (n != parsed.size()) return false;
  out = parsed;
  return true;
}

// Decimal digits without separators: 12 and 3 give "123". Changing this form changes the digests.
std::string LevelDigest::KeyText() {
  std::string s;
  for (std::uint32_t k : SecretKeys()) s += std::to_string(k);
  return s;
}

std::string LevelDigest::Md5Hex(std::string_view bytes) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), md, &len, EVP_md5(), nullptr) != 1) return {};
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned i = 0; i < len; ++i) {
    // High half first, in lower case: 0xA5 becomes "a5".
    out += hex[md[i] >> 4];
    out += hex[md[i] & 15];
  }
  return out;
}

std::string LevelDigest::Compute(std::string_view mapText) {
  std::string keyed = KeyText();
  keyed.append(mapText);
  return Md5Hex(keyed);
}

bool LevelDigest::IsValid(std::string_view mapText, std::string_view md5) {
  std::string d = Compute(mapText);
  // A failed hash is "", which would otherwise equal an empty `md5`. The comparison is
  // case-sensitive.
  return !d.empty() && d == md5;
}

}  // namespace umb
