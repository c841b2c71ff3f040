/*
 * Builds and runs one palette button. The chosen orientation has no copy of its own: it lives in
 * the picture's flip and rotation fields, which the getters read back. SetData has to come before
 * SetOrientation, because it resets the orientation and supplies the flags that say which flips
 * and turns the item permits. A touch goes from the button through OnItemTouched to the callback,
 * which receives this object.
 */
#include "editor/palette/tile_item_object.h"

#include "editor/palette/item_picture.h"
#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_style.h"
#include "ui/dialogs/ui_builder.h"

namespace umb {

std::string TileItemObject::CaptionOf(ObjectType type) {
  switch (type) {
    case ObjectType::Spike: return "SPIKE";
    case ObjectType::Start: return "START";
    case ObjectType::GravityButon0: return "Button";
    case ObjectType::Goal: return "GOAL";
    case ObjectType::Checkpoint0: return "CHECKPOINT";
    case ObjectType::Moving0: return "Moving";
    case ObjectType::Jumper: return "JUMPER";
    case ObjectType::Key: return "KEY";
    case ObjectType::Door: return "DOOR";
    case ObjectType::SpikeTrap: return "SPIKE TRAP";
    case ObjectType::GravityChanger: return "Gravity";
    case ObjectType::Teleport: return "PORTAL";
    // A kind without a caption gets an empty text, so its button shows the picture alone.
    default: return "";
  }
}

TileItemObject* TileItemObject::Build(Transform* parent) {
  GameObject* root = UiBuilder::Centered("TileItem", parent, {0, 0}, {112, 112});
  Image* bg = UiBuilder::AddFill(root, UiStyle::kPanelRaised, true);
  UiStyle::MakeRounded(bg, UiStyle::kPanelRaised);
  auto* button = root->AddComponent<Button>();
  button->targetGraphic = bg;
  button->navigable = false;
  auto* item = root->AddComponent<TileItemObject>();

  GameObject* mark = UiBuilder::Stretched("Selected", root->transform());
  UiBuilder::AddImage(mark, UiStyle::GlowOutline(), UiStyle::kSelection);
  // The mark starts hidden, and SetSelected merely switches it on and off.
  mark->SetActive(false);
  item->_selected = mark;

  // The picture spans -22 to 42 and the caption -52 to -28 around the middle, so they stay apart
  // and within the button's 56 to either side.
  GameObject* pic = UiBuilder::Centered("Picture", root->transform(), {0, 10}, {64, 64});
  item->_image = pic->AddComponent<ItemPicture>();
  GameObject* caption = UiBuilder::Centered("Caption", root->transform(), {0, -40}, {108, 24});
  item->_nameText = UiBuilder::AddText(caption, "", 15, UiStyle::kTextDim, TextAlignH::Center, TextAlignV::Middle, true);
  button->onClick.AddListener([item] { item->OnItemTouched(); });
  return item;
}

void TileItemObject::SetData(const TileItemData& data) {
  _data = data;
  // Until this is set, Data() returns null.
  _hasData = true;
  if (_image) {
    _image->sprite = data.Sprite;
    // A button given new data starts upright, since the old orientation may not be permitted for
    // the new item.
    _image->flipX = _image->flipY = false;
    _image->rotation = 0;
  }
  if (_nameText) _nameText->text = CaptionOf(data.Type);
}

void TileItemObject::OnItemTouched() {
  if (_touchCallback) _touchCallback(this);
}

void TileItemObject::DoFlipX() {
  if (_image) _image->flipX = !_image->flipX;
}
void TileItemObject::DoFlipY() {
  if (_image) _image->flipY = !_image->flipY;
}
void TileItemObject::DoRotate(bool clockWise) {
  // Adding 360 before the second remainder keeps the result from going negative: a clockwise turn
  // from 0 gives -90 and then 270, and a counter-clockwise turn from 270 gives 0.
  if (_image) _image->rotation = ((_image->rotation + (clockWise ? -90 : 90)) % 360 + 360) % 360;
}
bool TileItemObject::IsFlippedX() const { return _image && _image->flipX; }
bool TileItemObject::IsFlippedY() const { return _image && _image->flipY; }
int TileItemObject::GetRotation() const { return _image ? _image->rotation : 0; }

void TileItemObject::SetOrientation(bool flipX, bool flipY, int rotation) {
  if (!_image) return;
  // A flip the item does not permit is dropped silently. DoFlipX, DoFlipY and DoRotate do not
  // consult these flags.
  _image->flipX = flipX && _data.FlipX;
  _image->flipY = flipY && _data.FlipY;
  // Whole quarter turns are kept, cut towards zero: 135 becomes 90, and -100 becomes -90 and then
  // 270.
  _image->rotation = _data.Rotate ? ((rotation / 90 * 90) % 360 + 360) % 360 : 0;
}

void TileItemObject::SetSelected(bool sel) {
  if (IsAlive(_selected)) _selected->SetActive(sel);
}
// The mark's own active state is the only record of the selection.
bool TileItemObject::IsSelected() const { return IsAlive(_selected) && _selected->activeSelf(); }

}  // namespace umb
