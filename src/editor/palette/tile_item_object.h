#pragma once
#include <functional>
#include <string>

#include "level/tile_item_data.h"
#include "platform/engine/component.h"

namespace umb {

class GameObject;
class ItemPicture;
class Text;

/// One palette button: the item's picture (whose flips and quarter turns are the item's drawing orientation),
/// a caption and the selection mark.
class TileItemObject : public Component {
 public:
  ItemPicture* _image = nullptr;
  Ref<GameObject> _selected;
  Text* _nameText = nullptr;

  /// The caption of a kind, in capitals where it has one.
  static std::string CaptionOf(ObjectType type);
  /// Builds a button (the view's item template).
  static TileItemObject* Build(Transform* parent);

  const TileItemData* Data() const { return _hasData ? &_data : nullptr; }
  void SetData(const TileItemData& data);
  void OnTouchCallback(std::function<void(TileItemObject*)> callback) { _touchCallback = std::move(callback); }
  void OnItemTouched();
  void DoFlipX();
  void DoFlipY();
  /// Clockwise turns by −90, counter-clockwise by +90.
  void DoRotate(bool clockWise);
  bool IsFlippedX() const;
  bool IsFlippedY() const;
  /// In [0, 360), a multiple of 90.
  int GetRotation() const;
  /// Takes up a picked orientation, as far as the item may flip and turn.
  void SetOrientation(bool flipX, bool flipY, int rotation);
  void SetSelected(bool sel);
  bool IsSelected() const;

 private:
  TileItemData _data;
  bool _hasData = false;
  std::function<void(TileItemObject*)> _touchCallback;
};

}  // namespace umb
