#pragma once
#include "platform/engine/gui.h"

namespace umb {

class Canvas;
class GameObject;

/// Reference resolution of the gallery's canvas: the widget block (2 x 4 panels of 300 x 200) fits the
/// gallery's widget area (the right 44 % of the screen) at any 16:9 size.
constexpr Vec2 kGalleryReference{1500, 844};

/// Builds one of every interface widget on `canvasRoot` (an object with a Canvas), in panels that do not
/// overlap, centred in `area` (fractions of the screen, y down): buttons with a disabled one, toggles in a
/// group, switches, a segmented control, a drop-down, text fields, image fills, text styles, a pager, a scroll
/// view and a recycled list.
void AddGalleryUi(GameObject* canvasRoot, ScreenRect area = {0, 0, 1, 1});
/// A canvas scaled for the gallery (kGalleryReference, height matched).
Canvas* CreateGalleryCanvas();
/// Hands the gallery scene its widget builder: a gallery canvas filled by AddGalleryUi in its widget area.
void RegisterGalleryUi();

}  // namespace umb
