#pragma once

namespace umb {

class GameObject;

/// Builds one of every interface widget on `canvasRoot` (an object with a Canvas), laid out in panels so that
/// none overlaps another: buttons in each state, toggles, switch, segmented control, drop-down, text fields,
/// image fills, text styles, a scroll view, a recycled list and a pager.
void AddGalleryUi(GameObject* canvasRoot);

}  // namespace umb
