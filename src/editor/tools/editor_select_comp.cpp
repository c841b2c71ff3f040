/*
 * Keeps one selected object and shows its properties, title and delete button in the side menu.
 * SetTarget stores the object, tells EditorManager and fills the panels; DoFinishSelect undoes
 * that and clears the manager's scale target too. The kind of object is found by probing its
 * components, both when the title is chosen and when delete is pressed. The object can die outside
 * this class, so the methods that read `_target` first ask Target(), which gives null for a dead
 * one.
 */
#include "editor/tools/editor_select_comp.h"

#include "core/common_utils.h"
#include "editor/core/editor_manager.h"
#include "editor/panels/base_object_property.h"
#include "editor/touch/editor_utils.h"
#include "editor/touch/touch_object.h"
#include "level/level_object_data.h"
#include "level/tilemap_store_comp.h"
#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/audio/audio_manager.h"

namespace umb {

// Variants of a kind share a title, and just a background carries its index, so index 2 gives
// "Background 2". A value with no case falls out of the switch and gives an empty title.
std::string EditorSelectComp::NameOf(ObjectType type, int index) {
  using T = ObjectType;
  switch (type) {
    case T::Background: return "Background " + std::to_string(index);
    case T::Wall0:
    case T::Wall1:
    case T::Wall2: return "Wall";
    case T::Spike: return "Spike";
    case T::RectEnemy: return "Enemy";
    case T::Start: return "Player";
    case T::GravityButon0:
    case T::GravityButton1: return "Gravity Button";
    case T::Goal: return "Goal";
    case T::Checkpoint0:
    case T::Checkpoint1:
    case T::Checkpoint2:
    case T::Checkpoint3:
    case T::Checkpoint4:
    case T::Checkpoint5: return "Check point";
    case T::Moving0: return "Moving Platform";
    case T::Jumper: return "Jumper";
    case T::Key: return "Key";
    case T::Door: return "Door";
    case T::SubBackground: return "Decoration";
    case T::Environment: return "Environment";
    case T::SpikeTrap: return "Spike Trap";
    case T::Light: return "Light";
    case T::GravityChanger: return "Gravity";
    case T::Teleport: return "Portal";
  }
  return "";
}

void EditorSelectComp::Start() { SetSelectedMenuVisible(false); }

// Hiding also drops the target and resets the property panels, while showing changes visibility
// alone, so the target must be set separately.
void EditorSelectComp::SetSelectedMenuVisible(bool visible) {
  if (IsAlive(_rightMenu)) _rightMenu->SetActive(visible);
  if (visible) return;
  _target = nullptr;
  for (BaseObjectProperty* p : _properties)
    if (p) p->Reset();
}

void EditorSelectComp::SetTarget(GameObject* target) {
  _target = NotDestroyed(target) ? target : nullptr;
  if (EditorManager* m = EditorManager::Instance()) m->SetSelectObject(target);
  if (IsAlive(_rightMenu)) _rightMenu->SetActive(true);
  UpdatePanels();
  AudioManager::playSound(SoundType::CLICK);
}

bool EditorSelectComp::DeleteShown() const { return _btnDeleteObject && _btnDeleteObject->gameObject()->activeSelf(); }

const std::string& EditorSelectComp::Title() const {
  static const std::string empty;
  return _nameText ? _nameText->text : empty;
}

// The first component that matches decides the title and whether delete is offered. An object with
// a data record can be deleted, a trigger or a tilemap cannot, and an object with none of these
// gets an empty title and no delete button.
void EditorSelectComp::UpdatePanels() {
  if (!Target()) return;
  for (BaseObjectProperty* p : _properties)
    if (p) p->SetTarget(_target);
  bool del = false;
  std::string title;
  if (auto* t = _target->GetComponent<TouchDataObject>(); t && t->Data) {
    title = NameOf(t->Data->Config.Type, t->Data->Config.Index);
    del = true;
  } else if (_target->GetComponent<TriggerTouchObject>()) {
    title = "Trigger";
  } else if (auto* store = _target->GetComponent<TilemapStoreComp>()) {
    title = NameOf(store->Config.Type, store->Config.Index);
  } else if (auto* dot = _target->GetComponent<MoveDotObject>()) {
    title = "Path Element";
    // The first two path elements stay: index 0 and 1 give false, index 2 gives true. The delete
    // handler tests the same bound.
    del = dot->Index > 1;
  }
  if (_nameText) _nameText->text = title;
  if (_btnDeleteObject) _btnDeleteObject->gameObject()->SetActive(del);
  // Put off until the frame ends so the layout is refreshed after the title and button have
  // changed; the menu may be gone by then, hence the check.
  CommonUtils::RunFunctionAtEndOfFrame(this, [this] {
    if (IsAlive(_rightMenu)) EditorUtils::RefreshContentFitter(_rightMenu->GetComponent<RectTransform>());
  });
}

void EditorSelectComp::DoFinishSelect() {
  _target = nullptr;
  SetSelectedMenuVisible(false);
  if (EditorManager* m = EditorManager::Instance()) {
    m->SetSelectObject(nullptr);
    m->SetScaleCompTarget(nullptr, nullptr);
  }
}

void EditorSelectComp::OnButtonDeleteTouched() {
  if (!Target()) return;
  EditorManager* m = EditorManager::Instance();
  if (!m) return;
  AudioManager::playSound(SoundType::CLICK);
  if (auto* t = _target->GetComponent<TouchDataObject>(); t && t->Data) {
    // This shared pointer keeps the record alive for RemoveObject after DoFinishSelect has cleared
    // `_target`.
    std::shared_ptr<LevelObjectData> rec = t->Data;
    DoFinishSelect();
    m->RemoveObject(rec);
    return;
  }
  if (auto* dot = _target->GetComponent<MoveDotObject>(); dot && dot->Index > 1 && dot->Data) {
    std::shared_ptr<LevelObjectData> rec = dot->Data;
    // Edits a copy and hands it back through SetMovePath. Erasing index 2 of four elements leaves
    // the former 0, 1 and 3. An index past the end changes nothing, yet the selection still ends
    // below.
    auto path = rec->Move.PathElements;
    if (dot->Index < static_cast<int>(path.size())) {
      path.erase(path.begin() + dot->Index);
      m->StopMoveSimulation(rec);
      rec->SetMovePath(std::move(path));
      m->SetDirtyMoveLine(rec);
      m->MarkChanged();
    }
  }
  DoFinishSelect();
}

}  // namespace umb
