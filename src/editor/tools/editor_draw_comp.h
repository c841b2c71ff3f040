#pragma once
#include <climits>

#include "platform/engine/component.h"

namespace umb {

class Button;
class TileItemObject;

/// The draw tool: paints the chosen palette item once per cell of a stroke, with the item's orientation.
class EditorDrawComp : public Component {
 public:
  static constexpr int kNoCell = INT_MIN;
  Ref<GameObject> _tileProperty;
  Button* _btnFlipX = nullptr;
  Button* _btnFlipY = nullptr;
  Button* _btnRotateRight = nullptr;
  Button* _btnRotateLeft = nullptr;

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

 private:
  Ref<TileItemObject> _currentItem;
  int _lastTileId = kNoCell;
};

}  // namespace umb
