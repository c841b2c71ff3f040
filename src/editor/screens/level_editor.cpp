/*
 * Runs the editor screen by connecting the palette, the tool segment and the buttons to the editor
 * manager and the tool controller. A choice in the palette travels from the page view through this
 * component to the controller, and a picked item travels the other way, from the draw tool back to
 * its tab and button. Start opens the level before it offers to restore unsaved changes, because
 * the offer depends on the open level's id. Pointers to the widgets may be null and are checked
 * before use.
 */
#include "editor/screens/level_editor.h"

#include "core/flow_services.h"
#include "core/global_data_manager.h"
#include "editor/core/editor_history.h"
#include "editor/core/editor_manager.h"
#include "editor/core/level_file_store.h"
#include "editor/levels/my_level_model.h"
#include "editor/palette/tile_item_object.h"
#include "editor/palette/tile_page_view.h"
#include "editor/screens/editor_option_dialog.h"
#include "editor/tools/editor_draw_comp.h"
#include "editor/tools/tile_editor_controller.h"
#include "persistence/user_default.h"
#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/page_view.h"
#include "platform/ui/segmented_control.h"
#include "platform/log/debug.h"
#include "services/analytics/analytics_helper.h"
#include "ui/audio/audio_manager.h"
#include "ui/dialogs/confirm_dialog.h"

namespace umb {

void LevelEditor::Start() {
  OnTabSelected(0);
  if (_toolSegment) _toolSegment->SetSelectedIndex(0, false);
  if (_tabController) _tabController->SetSelectedIndex(0, false);
  if (_pageView) _pageView->OnItemSelected([this](TileItemObject* item) { OnItemSelected(item); });
  // The manager is captured instead of this screen, so the save listener needs nothing from the
  // component. It loads the list afresh on each save and writes it back after changing the one
  // matching entry; without a match nothing is written.
  if (EditorManager* m = EditorManager::Instance()) {
    std::string id = UserDefault::GetCurrentEditLevelId();
    m->OpenLevel(id);
    OfferRecovery();
    // The level list shows when a level was last saved.
    m->_levelSaved.AddListener([m] {
      std::vector<MyLevelModel> levels = MyLevelModel::LoadList();
      for (MyLevelModel& l : levels)
        if (l.DataKey == m->EditingLevelId()) {
          l.UpdatedTime = MyLevelModel::ToTicks(LocalDateTime::Now());
          MyLevelModel::SaveList(levels);
          return;
        }
    });
  }
  if (_controller) _controller->SetActionType(ActionType::Draw);
  // The draw tool reports a picked item with its orientation, and PickItem turns that into the
  // same state a touch on the palette would give.
  if (_controller && _controller->_drawComp)
    _controller->_drawComp->onPick = [this](const TileItemData& item, bool fx, bool fy, int rot) {
      PickItem(item, fx, fy, rot);
    };
  AudioManager::pauseBackgroundMusic();
  AnalyticsHelper::Instance().SetScene("scene_level_editor");
}

// Asks whether to load the recovery text when it is newer than the saved level. The answer comes
// later through a callback, so the id is captured by value and both the screen and the manager are
// checked again then.
void LevelEditor::OfferRecovery() {
  EditorManager* m = EditorManager::Instance();
  std::string id = m ? m->EditingLevelId() : std::string();
  if (id.empty() || !LevelFileStore::HasNewerRecovery(id)) return;
  ConfirmDialog* d = ConfirmDialog::ShowConfirm("Restore the unsaved changes of your last session?");
  if (!d) return;
  Ref self = this;
  d->SetResultCallback([this, self, id](bool yes) {
    if (!IsAlive(self)) return;
    EditorManager* mgr = EditorManager::Instance();
    if (!mgr) return;
    if (!yes) {
      // Declining deletes the recovery, so the same question does not come up at the next start.
      LevelFileStore::RemoveRecovery(id);
      return;
    }
    std::string text = LevelFileStore::ReadRecovery(id);
    // An empty or unreadable text leaves the recovery file in place and the level unmarked.
    if (text.empty() || !mgr->LoadMap(text)) {
      ConfirmDialog::ShowNotice("The unsaved changes could not be read.");
      return;
    }
    // The restored map differs from the saved level, so it has to count as changed until the user
    // saves it.
    mgr->MarkChanged();
    Debug::Log("Editor: unsaved changes restored");
  });
}

// Polls the history each frame instead of listening to it, and writes to a button just when its
// state differs.
void LevelEditor::Update() {
  bool undo = EditorHistory::Instance().CanUndo(), redo = EditorHistory::Instance().CanRedo();
  if (_btnUndo && _btnUndo->interactable != undo) _btnUndo->interactable = undo;
  if (_btnRedo && _btnRedo->interactable != redo) _btnRedo->interactable = redo;
}

void LevelEditor::OnDestroy() { AudioManager::resumeBackgroundMusic(); }

// The segment index is cast straight to ActionType, so the segment's order must stay that of the
// enum, 0 for Draw to 3 for Region.
void LevelEditor::OnToolSegmentSelected(int toolIndex) {
  if (toolIndex >= 0 && toolIndex <= 3 && _controller) _controller->SetActionType(static_cast<ActionType>(toolIndex));
}

// Shows the palette list of a tab. The lists array is indexed by the tab number and must keep the
// order of TabType; Hide, with the value 6, has no list and is turned away by the range check.
void LevelEditor::OnTabSelected(int tabIndex) {
  EditorManager* m = EditorManager::Instance();
  if (!m || !_pageView || tabIndex < 0 || tabIndex > 5) return;
  _currentTab = static_cast<TabType>(tabIndex);
  const TileObjectModel& c = m->Config();
  const std::vector<TileItemData>* lists[] = {&c.Backgrounds(),      &c.SubBackgrounds(), &c.WallTiles(),
                                              &c.CheckpointTiles(), &c.EnemyTiles(),     &c.ObjectTiles()};
  _pageView->SetItemList(*lists[tabIndex]);
  // The tab's buttons are new: the item chosen before is gone with its button.
  if (_controller) _controller->DoSelectItem(nullptr);
}

// Looks for the item by type and index through the six lists and takes the first tab that holds
// it; an item in none of them changes nothing. The tool and the tab are switched first, because a
// tab change replaces the buttons and clears the selection. The button is therefore searched for
// afterwards, and its orientation is set last, once it has been selected.
void LevelEditor::PickItem(const TileItemData& item, bool flipX, bool flipY, int rotation) {
  EditorManager* m = EditorManager::Instance();
  if (!m || !_pageView) return;
  const TileObjectModel& c = m->Config();
  const std::vector<TileItemData>* lists[] = {&c.Backgrounds(),      &c.SubBackgrounds(), &c.WallTiles(),
                                              &c.CheckpointTiles(), &c.EnemyTiles(),     &c.ObjectTiles()};
  int tab = -1;
  for (int i = 0; i < 6 && tab < 0; ++i)
    for (const TileItemData& d : *lists[i])
      if (d.Type == item.Type && d.Index == item.Index) {
        tab = i;
        break;
      }
  if (tab < 0) return;
  if (_toolSegment && _toolSegment->selectedIndex() != 0) _toolSegment->SetSelectedIndex(0, true);
  // Covers the case where the segment already shows Draw, or is missing, while the controller
  // still has another tool.
  if (_controller && _controller->Action() != ActionType::Draw) _controller->SetActionType(ActionType::Draw);
  if (_tabController && _tabController->selectedIndex() != tab)
    _tabController->SetSelectedIndex(tab, true);
  else if (_currentTab != static_cast<TabType>(tab))
    OnTabSelected(tab);
  // The position in the list gives the page by whole-number division: if a page held 10 items, the
  // button at index 23 would be on page 2, counted from 0.
  const auto& buttons = _pageView->ActiveItems();
  for (std::size_t i = 0; i < buttons.size(); ++i)
    if (TileItemObject* button = buttons[i];
        button && button->Data() && button->Data()->Type == item.Type && button->Data()->Index == item.Index) {
      if (_pageView->_pageView) _pageView->_pageView->GoToPage(static_cast<int>(i) / TilePageView::kItemsPerPage, false);
      _pageView->OnTouchItem(button);
      button->SetOrientation(flipX, flipY, rotation);
      return;
    }
}

void LevelEditor::OnItemSelected(TileItemObject* item) {
  if (_controller) _controller->DoSelectItem(item);
}

void LevelEditor::OnButtonSaveTouched() {
  AudioManager::playSound(SoundType::CLICK);
  if (EditorManager* m = EditorManager::Instance()) m->Save();
}

void LevelEditor::OnButtonSettingTouched() {
  AudioManager::playSound(SoundType::CLICK);
  EditorOptionDialog::ShowDialog();
}

// Saves before looking for the start object, so an unfinished map is kept even when the test play
// is refused.
bool LevelEditor::SaveAndPlay() {
  EditorManager* m = EditorManager::Instance();
  if (!m) return false;
  m->Save();
  if (!m->IsExistObject(ObjectType::Start)) {
    ConfirmDialog::ShowNotice("Please put a START object into your map");
    return false;
  }
  return GlobalDataManager::Instance().DoPlayEditingLevel();
}

void LevelEditor::OnButtonTouchPlay() {
  AudioManager::playSound(SoundType::CLICK);
  SaveAndPlay();
}

void LevelEditor::OnButtonUndoTouched() {
  AudioManager::playSound(SoundType::CLICK);
  if (EditorManager* m = EditorManager::Instance()) m->Undo();
}

void LevelEditor::OnButtonRedoTouched() {
  AudioManager::playSound(SoundType::CLICK);
  if (EditorManager* m = EditorManager::Instance()) m->Redo();
}

}  // namespace umb
