#pragma once
#include <vector>

#include "platform/ui/text.h"

namespace umb {

/// The glow of a bright sign: rings of faint copies of a text around its place, each ring `copies` copies at
/// `radius` (canvas units) with opacity `alpha` times the colour's. The copies are composed into one picture
/// once, so the glow costs one copy a frame however many rings it has.
class TextGlow : public Text {
 public:
  struct Ring {
    float radius = 0;
    float alpha = 0;
  };
  std::vector<Ring> rings;
  /// Where the copies of each ring lie, as directions from the text (eight around by default).
  std::vector<Vec2> directions{{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-0.7f, -0.7f}, {0.7f, 0.7f}, {-0.7f, 0.7f}, {0.7f, -0.7f}};

  void Draw(const UiDrawContext& ctx) override;
  bool DescribeLook(LookHash& hash) const override;
};

}  // namespace umb
