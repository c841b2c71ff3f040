#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace umb {

/// The keyed digest of a level document: MD5 (lowercase hex) of the key text followed by the canonical map text.
/// The key list is a setting: every build that exchanges levels must use the same list. The built-in default
/// can be replaced with UMB_LEVEL_SECRET_KEYS (30 decimal numbers separated by commas) or SetSecretKeys.
class LevelDigest {
 public:
  using Keys = std::array<std::uint32_t, 30>;
  static const Keys& DefaultSecretKeys();
  static const Keys& SecretKeys();
  static void SetSecretKeys(const Keys& keys);
  /// Parses the comma-separated form; false (and `out` untouched) unless it is exactly 30 uint32 values.
  static bool ParseKeys(std::string_view text, Keys& out);
  /// The 30 numbers written one after another in decimal.
  static std::string KeyText();
  static std::string Md5Hex(std::string_view bytes);
  static std::string Compute(std::string_view mapText);
  static bool IsValid(std::string_view mapText, std::string_view md5);
};

}  // namespace umb
