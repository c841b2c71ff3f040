#pragma once
#include <functional>

#include "platform/engine/component.h"

namespace umb {

class EditorRegionComp;
class EditorSelectComp;
class EditorZoomComp;

/// Mouse and keyboard as a desktop user expects them: the wheel zooms about the pointer, a right or middle drag
/// pans, a right click picks the item under it into the draw tool, Delete removes the selection, arrows move it by
/// a cell, 1-4 choose the tool, Ctrl+Z undoes, Ctrl+Y or Ctrl+Shift+Z redoes, Ctrl+C, X, V and D copy, cut, paste
/// at the pointer and duplicate a region, Escape ends the selection or opens the settings. Nothing while a text is
/// being typed or a dialog is open.
class EditorShortcuts : public Component {
 public:
  EditorSelectComp* _selectComp = nullptr;
  EditorRegionComp* _regionComp = nullptr;
  EditorZoomComp* _zoomComp = nullptr;
  std::function<void(int)> onChooseTool;
  /// A right click on the level, at a world point.
  std::function<void(Vec3)> onPick;
  std::function<void()> onUndo, onRedo, onSettings;
  /// Zoom factor per wheel step.
  float wheelFactor = 0.9f;

  /// Moves the selected object by a cell; false when nothing moved.
  bool MoveSelection(Vec2i step);
  void Update() override;

 private:
  bool _panning = false;
  Vec2 _panFrom;
  bool _rightHeld = false;
  bool _rightOverUi = false;
  Vec2 _rightFrom;
};

}  // namespace umb
