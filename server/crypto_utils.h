#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace umb {

/// `bytes` random bytes from OpenSSL's generator as lower-case hexadecimal.
std::string RandomHex(std::size_t bytes);
std::string Sha256Hex(const std::string& data);
std::string Md5Hex(const std::string& data);
/// PBKDF2-HMAC-SHA256 of the password with the given salt, 32 bytes as hexadecimal.
std::string Pbkdf2Hex(const std::string& password, const std::string& salt, int iterations);
/// Comparison whose time does not depend on where the texts differ.
bool ConstantTimeEquals(const std::string& a, const std::string& b);
/// Strict standard base64 (with "=" padding, no line breaks); nothing on any other character.
std::optional<std::string> Base64Decode(const std::string& text);
std::string Base64Encode(const std::string& bytes);
/// One gzip member, fully consumed, at most `maxOutput` bytes; nothing when it is not that.
std::optional<std::string> GunzipBounded(const std::string& data, std::size_t maxOutput);
std::string Gzip(const std::string& data);
std::int64_t NowMillis();

}  // namespace umb
