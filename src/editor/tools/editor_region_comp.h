#pragma once
#include <optional>

#include "editor/core/editor_region.h"
#include "level/level_extents.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace umb {

class Button;
class CellOverlay;

/// The region tool. A drag over the level selects a rectangle of cells and a drag that starts inside the
/// selection moves its contents; the panel's buttons (and Ctrl+C, X, V, D) copy, cut, paste at the pointer and
/// duplicate it, delete it, mirror it and turn it by quarter turns. Each of these is one change of the level.
class EditorRegionComp : public Component {
 public:
  CellOverlay* _overlay = nullptr;
  Ref<GameObject> _panel;
  Button* _btnCopy = nullptr;
  Button* _btnCut = nullptr;
  Button* _btnPaste = nullptr;
  Button* _btnDuplicate = nullptr;
  Button* _btnDelete = nullptr;
  Button* _btnFlipX = nullptr;
  Button* _btnFlipY = nullptr;
  Button* _btnTurnLeft = nullptr;
  Button* _btnTurnRight = nullptr;

  const std::optional<CellRect>& Selection() const { return _selection; }
  void SetSelection(std::optional<CellRect> rect);
  /// The tool is chosen or left: the panel shows with it, the selection ends with it.
  void SetToolActive(bool active);
  bool ToolActive() const { return _active; }

  // The touch manager's events while the tool is chosen.
  void OnTouchBegan(Vec3 worldPos);
  void OnTouchMoved(Vec3 worldPos);
  void OnClicked(Vec3 worldPos);
  void OnTouchEnded(Vec3 worldPos);

  bool Copy();
  bool Cut();
  /// Pastes the clipboard centred on the pointer (the mouse over the level, or the last touch of it).
  bool Paste();
  /// A copy of the selection placed just right of it, which becomes the selection.
  bool Duplicate();
  bool Delete();
  bool Flip(bool horizontal);
  bool Turn(bool clockwise);
  /// Moves the selection's contents by a step of cells (the arrow keys).
  bool Nudge(Vec2i step);
  /// Where a paste lands, in the world.
  Vec3 Pointer() const { return _pointer; }
  void SetPointer(Vec3 worldPos) { _pointer = worldPos; }

  void Start() override;
  void Update() override;

 private:
  enum class Drag { None, Selecting, Moving };
  Vec2i CellAt(Vec3 worldPos) const;
  void ShowOverlay();
  Drag _drag = Drag::None;
  Vec2i _anchor;
  Vec2i _current;
  bool _fingerMoved = false;
  std::optional<CellRect> _selection;
  bool _active = false;
  Vec3 _pointer;
  Vec2 _lastMouse{-1, -1};
};

}  // namespace umb
