#pragma once
#include <array>

#include "platform/engine/component.h"
#include "platform/ui/image.h"

namespace umb {

/// The difficulty mark of a shared level: no votes, easy, medium or hard, from the mean vote (1 to 3).
class IconDifficulty : public Component {
 public:
  /// 0: no rating, 1: easy, 2: medium, 3: hard.
  std::array<UiSprite, 4> diffSprites;
  Image* image = nullptr;

  void Awake() override;
  void SetDifficult(float val);
  int shownIndex() const { return _shown; }

  /// 1 for [1, 1.7), 2 for [1.7, 2.6), 3 from 2.6, else 0 (no votes).
  static int PictureIndex(float val);
  /// The four pictures, drawn once: bars that fill and warm with the difficulty.
  static const std::array<UiSprite, 4>& DefaultSprites();

 private:
  int _shown = 0;
};

}  // namespace umb
