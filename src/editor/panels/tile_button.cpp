/*
 * A button that moves, flips or turns the selected item by one step. The two SetConfig overloads
 * choose between a level object and a tilemap store, each clearing the other, and
 * UpdateAvailability then works out whether the action is allowed. OnPressed trusts that stored
 * answer, so it must be recomputed whenever the item or the cells around it change. After acting,
 * it raises _dataChangeEvent.
 */
#include "editor/panels/tile_button.h"

#include "editor/core/editor_manager.h"
#include "editor/panels/icon_button.h"
#include "level/level_object_data.h"
#include "level/tilemap_store_comp.h"
#include "platform/engine/game_object.h"
#include "ui/audio/audio_manager.h"

namespace umb {

namespace {
// Flips and turns give {0, 0}, by which OnPressed tells them from moves.
Vec2i StepOf(TileButton::FuncType t) {
  switch (t) {
    case TileButton::FuncType::Left: return {-1, 0};
    case TileButton::FuncType::Right: return {1, 0};
    case TileButton::FuncType::Up: return {0, 1};
    case TileButton::FuncType::Down: return {0, -1};
    default: return {0, 0};
  }
}
}  // namespace

void TileButton::Clear() {
  _data = nullptr;
  _storeComp = nullptr;
  _hasConfig = false;
  UpdateAvailability();
}

void TileButton::SetConfig(const std::shared_ptr<LevelObjectData>& data) {
  _data = data;
  _storeComp = nullptr;
  _hasConfig = data != nullptr;
  if (data) _config = data->Config;
  UpdateAvailability();
}

void TileButton::SetConfig(TilemapStoreComp* store) {
  _data = nullptr;
  _storeComp = store;
  _hasConfig = store != nullptr;
  if (store) _config = store->Config;
  UpdateAvailability();
}

void TileButton::UpdateAvailability() {
  bool ok = false;
  EditorManager* m = EditorManager::Instance();
  if (_hasConfig && m) {
    switch (_type) {
      case FuncType::Left:
      case FuncType::Right:
      case FuncType::Up:
      case FuncType::Down: {
        bool free = _data && (_data->Config.Type == ObjectType::SubBackground || _data->Config.Type == ObjectType::Light);
        // With _hasConfig set and no _data, _storeComp is non-null, because SetConfig sets one or
        // the other.
        Vec2i from = _data ? _data->Tile : _storeComp->TileCoord;
        Vec2i step = StepOf(_type);
        // A free object may always move; others need an empty neighbour cell, so Left from (3, 4)
        // tests (2, 4).
        ok = free || m->IsEmptyAtTileCoord({from.x + step.x, from.y + step.y});
        break;
      }
      case FuncType::FlipX: ok = _config.FlipX; break;
      case FuncType::FlipY: ok = _config.FlipY; break;
      case FuncType::RotateRight:
      case FuncType::RotateLeft: ok = _config.Rotate; break;
    }
  }
  _available = ok;
  if (auto* icon = GetComponent<IconButton>()) icon->SetInteractable(ok);
}

void TileButton::OnPressed() {
  if (!_available) return;
  EditorManager* m = EditorManager::Instance();
  if (!m) return;
  AudioManager::playSound(SoundType::CLICK);
  if (_data) m->StopMoveSimulation(_data);
  Vec2i step = StepOf(_type);
  if (_data) {
    switch (_type) {
      case FuncType::Left:
      case FuncType::Right:
      case FuncType::Up:
      case FuncType::Down: m->TranslateObject(_data, step); break;
      // Changing the sign mirrors the object and keeps its size: 2 becomes -2.
      case FuncType::FlipX: _data->Scale.x = -_data->Scale.x; break;
      case FuncType::FlipY: _data->Scale.y = -_data->Scale.y; break;
      // Adding 270 is a quarter turn back without going negative: 0 becomes 270, where 0 - 90
      // would leave -90. The 450 below is 90 plus a full turn, so 270 becomes 0.
      case FuncType::RotateRight: _data->Rotation = (_data->Rotation + 270) % 360; break;
      case FuncType::RotateLeft: _data->Rotation = (_data->Rotation + 450) % 360; break;
    }
    // A flip or turn has changed only the data so far, so the scene object, move line and change
    // notices follow here. Moves leave all this to TranslateObject.
    if (step.x == 0 && step.y == 0) {
      _data->UpdateSceneObject();
      if (_data->CanMove) m->SetDirtyMoveLine(_data);
      m->MarkChanged();
      m->NotifyDataChanged();
    }
  } else if (_storeComp) {
    switch (_type) {
      case FuncType::FlipX: _storeComp->FlipX = !_storeComp->FlipX; break;
      case FuncType::FlipY: _storeComp->FlipY = !_storeComp->FlipY; break;
      case FuncType::RotateRight: _storeComp->Rotation = (_storeComp->Rotation + 270) % 360; break;
      case FuncType::RotateLeft: _storeComp->Rotation = (_storeComp->Rotation + 450) % 360; break;
      default: break;
    }
    // Called with a zero step too, so flips and turns of a tilemap also pass through the manager.
    m->TranslateTilemap(_storeComp, step);
  }
  _dataChangeEvent.Invoke();
}

}  // namespace umb
