#include "editor/tools/editor_draw_comp.h"

#include "editor/core/editor_manager.h"
#include "editor/palette/tile_item_object.h"
#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "ui/audio/audio_manager.h"

namespace umb {

TileItemObject* EditorDrawComp::CurrentItem() const {
  return IsAlive(_currentItem) ? _currentItem : nullptr;
}

void EditorDrawComp::DoSelectItem(TileItemObject* item) {
  _currentItem = NotDestroyed(item) ? item : nullptr;
  const TileItemData* data = _currentItem ? _currentItem->Data() : nullptr;
  if (!data) {
    if (IsAlive(_tileProperty)) _tileProperty->SetActive(false);
    return;
  }
  if (data->Type == ObjectType::Background) {
    if (EditorManager* m = EditorManager::Instance(); m && !(m->BackgroundData() == *data)) {
      m->SetBackgroundData(*data);
      m->MarkChanged();
    }
    return;
  }
  if (IsAlive(_tileProperty)) _tileProperty->SetActive(true);
  if (_btnFlipX) _btnFlipX->interactable = data->FlipX;
  if (_btnFlipY) _btnFlipY->interactable = data->FlipY;
  if (_btnRotateRight) _btnRotateRight->interactable = data->Rotate;
  if (_btnRotateLeft) _btnRotateLeft->interactable = data->Rotate;
}

void EditorDrawComp::DrawAtPosition(Vec3 pos) {
  TileItemObject* item = CurrentItem();
  if (!item) return;
  const TileItemData* data = item->Data();
  if (!data || data->Type == ObjectType::Background) return;
  EditorManager* m = EditorManager::Instance();
  if (!m) return;
  int cell = m->GetObjectTileId(pos);
  if (cell == _lastTileId) return;
  _lastTileId = cell;
  m->Draw(pos, *data, item->IsFlippedX(), item->IsFlippedY(), item->GetRotation());
}

void EditorDrawComp::OnButtonFlipXTouched() {
  AudioManager::playSound(SoundType::CLICK);
  if (TileItemObject* item = CurrentItem()) item->DoFlipX();
}
void EditorDrawComp::OnButtonFlipYTouched() {
  AudioManager::playSound(SoundType::CLICK);
  if (TileItemObject* item = CurrentItem()) item->DoFlipY();
}
void EditorDrawComp::OnButtonRotateRightTouched() {
  AudioManager::playSound(SoundType::CLICK);
  if (TileItemObject* item = CurrentItem()) item->DoRotate(true);
}
void EditorDrawComp::OnButtonRotateLeftTouched() {
  AudioManager::playSound(SoundType::CLICK);
  if (TileItemObject* item = CurrentItem()) item->DoRotate(false);
}

}  // namespace umb
