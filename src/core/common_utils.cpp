/*
 * Turns JSON pairs, dates, durations and random bytes into the game's own values and strings, and
 * defers a call to the end of the frame. Malformed pairs become zero vectors and integer
 * coordinates are clamped, so callers need no checks of their own. The date formatters work on the
 * date they are given; just the overload without arguments reads the clock. The deferred call is a
 * coroutine on its actor, which is checked both before the wait and after it.
 */
#include "core/common_utils.h"

#include <openssl/rand.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"

namespace umb {
namespace {

bool IsPair(const nlohmann::json& a) { return a.is_array() && a.size() >= 2 && a[0].is_number() && a[1].is_number(); }

// Clamps before the cast, because casting a double outside the int range is undefined; NaN becomes
// 0. So -2.7 gives -2 and 3e9 gives 2147483647.
int TruncToInt(double v) {
  if (std::isnan(v)) return 0;
  v = std::trunc(v);
  if (v <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  if (v >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  return static_cast<int>(v);
}

void ReplaceAll(std::string& s, std::string_view from, const std::string& to) {
  // The search resumes behind the inserted text, so a replacement that contains `from` is not
  // replaced again.
  for (auto pos = s.find(from); pos != std::string::npos; pos = s.find(from, pos + to.size()))
    s.replace(pos, from.size(), to);
}

std::string Pad2(int v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", v);
  return buf;
}

// Both parameters are taken by value: the coroutine's frame keeps them alive across the wait,
// after the caller has returned.
Routine AtEndOfFrame(Ref<Component> actor, std::function<void()> func) {
  co_await WaitForEndOfFrame{};
  // An actor destroyed earlier in this frame is only freed after the end-of-frame phase.
  if (Component* a = actor.Get(); a && !a->gameObject()->isDestroyed()) func();
}

}  // namespace

Vec2 CommonUtils::GetVector2(const nlohmann::json& array) {
  if (!IsPair(array)) return {};
  return {static_cast<float>(array[0].get<double>()), static_cast<float>(array[1].get<double>())};
}

Vec2i CommonUtils::GetVector2Int(const nlohmann::json& array) {
  if (!IsPair(array)) return {};
  return {TruncToInt(array[0].get<double>()), TruncToInt(array[1].get<double>())};
}

// With one decimal, -1.25 becomes floor(-12.5) / 10 = -1.3, not -1.2.
float CommonUtils::Round(float val, int afterComma) {
  float p = std::pow(10.0f, static_cast<float>(afterComma));
  return std::floor(val * p) / p;
}

void CommonUtils::RunFunctionAtEndOfFrame(Component* actor, std::function<void()> func) {
  if (!actor || actor->isDestroyed() || actor->gameObject()->isDestroyed()) return;
  actor->StartCoroutine(AtEndOfFrame(Ref<Component>(actor), std::move(func)));
}

std::string CommonUtils::GetRandomName() {
  unsigned char bytes[16];
  if (RAND_bytes(bytes, sizeof bytes) != 1) {
    // The system generator failing is near impossible; a seeded fallback still gives unique names.
    static std::mt19937_64 rng{std::random_device{}()};
    for (auto& b : bytes) b = static_cast<unsigned char>(rng());
  }
  // The high half of byte 6 becomes 4: 0xab turns into 0x4b, so the 13th digit is 4.
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);  // a version-4 random identifier
  // The top two bits become binary 10: 0xff turns into 0xbf, so the 17th digit is 8, 9, a or b.
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned char b : bytes) {
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
  return out;
}

std::string CommonUtils::GetTodayTimeString() { return GetTodayTimeString(LocalDateTime::Now()); }

std::string CommonUtils::GetTodayTimeString(const LocalDateTime& d) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%d-%d-%d %d:%d:%d:%d", d.year, d.month, d.day, d.hour, d.minute, d.second,
                d.millisecond);
  return buf;
}

std::string CommonUtils::GetTimeString(const LocalDateTime& d, std::string format) {
  char year4[16];
  std::snprintf(year4, sizeof year4, "%04d", d.year);
  // YYYY has to go before YY, which would otherwise match twice inside it.
  ReplaceAll(format, "YYYY", year4);
  ReplaceAll(format, "YY", Pad2(d.year));
  ReplaceAll(format, "MM", Pad2(d.month));
  ReplaceAll(format, "DD", Pad2(d.day));
  ReplaceAll(format, "hh", Pad2(d.hour));
  ReplaceAll(format, "mm", Pad2(d.minute));
  ReplaceAll(format, "ss", Pad2(d.second));
  return format;
}

std::string CommonUtils::GetTimeStringFromSeconds(double seconds) {
  // Negative input counts as 0 and fractions are dropped: 3725.9 becomes 3725, printed as 1:02:05.
  long long total = static_cast<long long>(std::floor(std::max(seconds, 0.0)));
  char buf[64];
  std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", total / 3600, total % 3600 / 60, total % 60);
  return buf;
}

}  // namespace umb
