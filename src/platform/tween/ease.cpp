/*
 * Maps a progress t to an eased value by a curve chosen from an enumeration, and turns names and
 * numbers into that enumeration and back. A caller gets an Ease by name or number, then passes it
 * with t to EaseValue for each sample. Nothing is kept between calls, so they can come in any
 * order. The name table is indexed by enumerator value, which ties lookup in both directions to
 * the enumeration's order.
 */
#include "platform/tween/ease.h"

#include <array>
#include <cctype>
#include <cmath>
#include <stdexcept>
#include <string>

namespace umb {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

// Must stay in the order of Ease. An enumerator added without a name still compiles and leaves an
// empty entry at the end.
constexpr std::array<std::string_view, static_cast<size_t>(Ease::Count)> kNames = {
    "linear",
    "easeInSine", "easeOutSine", "easeInOutSine",
    "easeInQuad", "easeOutQuad", "easeInOutQuad",
    "easeInCubic", "easeOutCubic", "easeInOutCubic",
    "easeInQuart", "easeOutQuart", "easeInOutQuart",
    "easeInQuint", "easeOutQuint", "easeInOutQuint",
    "easeInExpo", "easeOutExpo", "easeInOutExpo",
    "easeInCirc", "easeOutCirc", "easeInOutCirc",
    "easeInBack", "easeOutBack", "easeInOutBack",
    "easeInElastic", "easeOutElastic", "easeInOutElastic",
    "easeInBounce", "easeOutBounce", "easeInOutBounce",
};

// Four parabolas that meet at 1. As n equals d * d, an offset of x / d adds x * x: t = 0.5 takes
// the second arc and gives 0.015625 + 0.75 = 0.765625.
float OutBounce(float t) {
  const float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
  if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  // The unsigned char cast matters: std::tolower is undefined for negative values other than EOF.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

float EaseValue(Ease ease, float t) {
  // Pins the ends exactly; the InExpo formula alone would give 2^-10 at t = 0. Between the ends,
  // back and elastic curves may leave 0..1.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: return 1 - std::pow(1 - t, 4.0f);
    case Ease::InOutQuart: return t < 0.5f ? 8 * std::pow(t, 4.0f) : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
    case Ease::InQuint: return std::pow(t, 5.0f);
    case Ease::OutQuint: return 1 - std::pow(1 - t, 5.0f);
    case Ease::InOutQuint: return t < 0.5f ? 16 * std::pow(t, 5.0f) : 1 - std::pow(-2 * t + 2, 5.0f) / 2;
    case Ease::InExpo: return std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo: return 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - std::pow(-2 * t + 2, 2.0f)) + 1) / 2;
    // Dips below zero first: t = 0.5 gives about -0.088.
    case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      float u = t - 1;
      return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack:
      return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2
                      : (std::pow(2 * t - 2, 2.0f) * ((kBackInOut + 1) * (t * 2 - 2) + kBackInOut) + 2) / 2;
    case Ease::InElastic:
      return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
    case Ease::OutElastic:
      return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
    // Both halves reach 0.5 at t = 0.5, where the sine is -1, so the curve has no jump.
    case Ease::InOutElastic: {
      const float c = 2 * kPi / 4.5f;
      return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c)) / 2
                      : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c)) / 2 + 1;
    }
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    // Each half runs the bounce at double speed and half height: t = 0.25 gives (1 - 0.765625) /
    // 2, about 0.117.
    case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    case Ease::Count: break;
  }
  // Reached for Count or a value outside the enumeration, which then acts as linear.
  return t;
}

std::optional<Ease> EaseFromName(std::string_view name) {
  std::string key = Lower(name);
  // The prefix is optional and case is ignored, so "InQuad" and "easeinquad" both match. A bare
  // "ease" is kept whole rather than becoming an empty key.
  if (key.rfind("ease", 0) == 0 && key.size() > 4) key.erase(0, 4);
  for (size_t i = 0; i < kNames.size(); ++i) {
    std::string candidate = Lower(kNames[i]);
    if (candidate.rfind("ease", 0) == 0) candidate.erase(0, 4);
    if (candidate == key) return static_cast<Ease>(i);
  }
  return std::nullopt;
}

Ease EaseByName(std::string_view name) {
  if (auto e = EaseFromName(name)) return *e;
  throw std::invalid_argument("unknown ease name \"" + std::string(name) + "\"");
}

// Reordering Ease changes which curve a given number selects.
Ease EaseByNumber(int number) {
  if (number < 0 || number >= static_cast<int>(Ease::Count))
    throw std::invalid_argument("unknown ease number " + std::to_string(number));
  return static_cast<Ease>(number);
}

std::string_view EaseName(Ease ease) {
  auto i = static_cast<size_t>(ease);
  // A negative value casts to a huge index and so also falls back to "linear".
  return i < kNames.size() ? kNames[i] : std::string_view("linear");
}

}  // namespace umb
