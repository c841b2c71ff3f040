#pragma once
#include <optional>
#include <string_view>

namespace umb {

/// Ease curves. The numbering is ours and stable; `Linear` is 0.
enum class Ease : int {
  Linear = 0,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
  Count
};

/// The curve at t (0..1 gives 0..1 at the ends; back and elastic curves overshoot in between).
float EaseValue(Ease ease, float t);

/// "linear", "easeInBack", "easeOutQuad", ... (also without the "ease" prefix, any letter case).
std::optional<Ease> EaseFromName(std::string_view name);
/// As EaseFromName, but an unknown name throws std::invalid_argument naming it.
Ease EaseByName(std::string_view name);
/// By number; out of range throws std::invalid_argument.
Ease EaseByNumber(int number);
/// The canonical name, e.g. "easeInOutCubic", "linear".
std::string_view EaseName(Ease ease);

}  // namespace umb
