#pragma once
#include <string>
#include <string_view>

#include "platform/store/key_value_store.h"

namespace umb {

/// The check value of the guarded form: HMAC-SHA256 keyed with the salt over the value's type, its key and
/// the value itself, so a value edited in the file, moved to another key or retyped no longer matches.
class StoreGuard {
 public:
  /// Built-in salt; deployments set their own through UserDefault::SetGuardSalt or UMB_GUARD_SALT.
  static constexpr std::string_view kDefaultSalt = "umbrafen.progress.v1:7f3c9a1e5b2d4c68";

  static std::string Check(std::string_view salt, std::string_view key, const KeyValueStore::Value& value);
  static bool Matches(std::string_view salt, std::string_view key, const KeyValueStore::Entry& entry);
};

}  // namespace umb
