/*
 * Computes a keyed digest over an entry's type, key and value and compares it with the one stored
 * beside the entry. Matches rebuilds the digest through Check, so a change to the message layout
 * makes existing entries fail.
 */
#include "persistence/store_guard.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <bit>
#include <cstdint>
#include <cstdio>

namespace umb {

std::string StoreGuard::Check(std::string_view salt, std::string_view key, const KeyValueStore::Value& value) {
  // Type tag, then key and value each with its length, so no two different triples give the same message.
  std::string message;
  // Key "jump" with the int 12 gives the message i4:jump2:12.
  std::string text;
  char tag;
  if (auto* i = std::get_if<int>(&value)) {
    tag = 'i';
    text = std::to_string(*i);
  } else if (auto* f = std::get_if<float>(&value)) {
    tag = 'f';
    char buf[16];
    // The bits rather than a decimal text, so 1.0f goes in as 3f800000.
    std::snprintf(buf, sizeof buf, "%08x", std::bit_cast<std::uint32_t>(*f));
    text = buf;
  } else {
    tag = 's';
    text = std::get<std::string>(value);
  }
  message += tag;
  message += std::to_string(key.size()) + ':';
  message += key;
  message += std::to_string(text.size()) + ':';
  message += text;

  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  HMAC(EVP_sha256(), salt.data(), static_cast<int>(salt.size()), reinterpret_cast<const unsigned char*>(message.data()),
       message.size(), out, &len);
  return std::string(reinterpret_cast<const char*>(out), len);
}

bool StoreGuard::Matches(std::string_view salt, std::string_view key, const KeyValueStore::Entry& entry) {
  if (!entry.check) return false;
  std::string expected = Check(salt, key, entry.value);
  // Sizes are compared first because CRYPTO_memcmp reads the same number of bytes from both.
  return entry.check->size() == expected.size() &&
         CRYPTO_memcmp(entry.check->data(), expected.data(), expected.size()) == 0;
}

}  // namespace umb
