#pragma once
#include <functional>

#include "platform/engine/component.h"

namespace umb {

class EditorSelectComp;
class EditorZoomComp;

/// Mouse and keyboard as a desktop user expects them: the wheel zooms about the pointer, a right or middle drag
/// pans, Delete removes the selection, arrows move it by a cell, 1-3 choose the tool, Ctrl+Z undoes, Ctrl+Y or
/// Ctrl+Shift+Z redoes, Escape ends the selection or opens the settings. Nothing while a text is being typed or a
/// dialog is open.
class EditorShortcuts : public Component {
 public:
  EditorSelectComp* _selectComp = nullptr;
  EditorZoomComp* _zoomComp = nullptr;
  std::function<void(int)> onChooseTool;
  std::function<void()> onUndo, onRedo, onSettings;
  /// Zoom factor per wheel step.
  float wheelFactor = 0.9f;

  /// Moves the selected object by a cell; false when nothing moved.
  bool MoveSelection(Vec2i step);
  void Update() override;

 private:
  bool _panning = false;
  Vec2 _panFrom;
};

}  // namespace umb
