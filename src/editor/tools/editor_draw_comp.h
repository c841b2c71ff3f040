#pragma once
#include <climits>
#include <cstddef>
#include <functional>
#include <vector>

#include "level/tile_item_data.h"
#include "platform/engine/component.h"

namespace umb {

class Button;
class CellOverlay;
class TileItemObject;

/// The draw tool: paints the chosen palette item with its orientation, freehand once per cell of a stroke, or as
/// a line, a filled or hollow rectangle (previewed while the finger drags) or a flood fill. A long press released
/// in place on a filled cell picks that cell's item and orientation instead (so does a right click).
class EditorDrawComp : public Component {
 public:
  enum class Shape { Pen = 0, Line = 1, Rect = 2, Frame = 3, Fill = 4 };
  static constexpr int kNoCell = INT_MIN;
  /// A fill covers at most this many cells: open space beyond it is refused, not half filled.
  static constexpr std::size_t kFillCap = 10000;

  Ref<GameObject> _tileProperty;
  Button* _btnFlipX = nullptr;
  Button* _btnFlipY = nullptr;
  Button* _btnRotateRight = nullptr;
  Button* _btnRotateLeft = nullptr;
  CellOverlay* _preview = nullptr;
  /// The shape buttons, in the order of `Shape`; the chosen one lights up.
  std::vector<Button*> _shapeButtons;
  /// A picked item and orientation (flip x, flip y, rotation) for the palette to take up.
  std::function<void(const TileItemData&, bool, bool, int)> onPick;

  /// The chosen palette button while it exists (a new tab destroys the buttons).
  TileItemObject* CurrentItem() const;
  void DoSelectItem(TileItemObject* item);
  void DrawAtPosition(Vec3 pos);
  void ResetLastTileId() { _lastTileId = kNoCell; }
  void FinishDraw() { ResetLastTileId(); }
  void OnButtonFlipXTouched();
  void OnButtonFlipYTouched();
  void OnButtonRotateRightTouched();
  void OnButtonRotateLeftTouched();

  Shape CurrentShape() const { return _shape; }
  void SetShape(Shape shape);
  // The touch manager's events while the tool is chosen.
  void OnTap(Vec3 pos);
  void OnHoldStarted(Vec3 pos);
  void OnHoldMoved(Vec3 pos);
  void OnHoldEnded(Vec3 pos);
  void OnTouchEnded();
  /// Fills the cells joined to the one at `pos` that hold what it holds (nothing, or the same item).
  bool FillAt(Vec3 pos);
  /// Hands the item and orientation of the cell at `pos` to `onPick`; false for an empty cell.
  bool PickAt(Vec3 pos);
  /// The cells of the chosen line or rectangle shape between two cells.
  std::vector<Vec2i> ShapeBetween(Vec2i a, Vec2i b) const;

 private:
  void StartHoldAction();
  void ShowPreview();
  Ref<TileItemObject> _currentItem;
  int _lastTileId = kNoCell;
  Shape _shape = Shape::Pen;
  bool _holding = false;
  bool _pickPending = false;
  Vec3 _holdPos;
  Vec2i _holdCell, _shapeEnd;
};

}  // namespace umb
