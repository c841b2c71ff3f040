/*
 * Maps local rectangles to screen pixels, corner by corner.
 */
#include "platform/ui/ui_draw_context.h"

#include <algorithm>

namespace umb {

void UiDrawContext::ScreenCorners(const UiRect& r, Vec2 out[4]) const {
  out[0] = toScreen.Apply({r.xMin(), r.yMax()});
  out[1] = toScreen.Apply({r.xMax(), r.yMax()});
  out[2] = toScreen.Apply({r.xMax(), r.yMin()});
  out[3] = toScreen.Apply({r.xMin(), r.yMin()});
}

ScreenRect UiDrawContext::ScreenOf(const UiRect& r) const {
  Vec2 c[4];
  ScreenCorners(r, c);
  // Takes the extremes of all four corners because the map may turn or mirror: a 10 by 10 square
  // turned 45 degrees needs a box about 14.1 wide.
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (auto& p : c) {
    x0 = std::min(x0, p.x); x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y); y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace umb
