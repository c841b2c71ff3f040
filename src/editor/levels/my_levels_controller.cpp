/*
 * Runs the own-level list: it shows the stored records as rows, and creating, renaming and
 * deleting change _levels, redraw through UpdateUi and save the whole list. Rows and window
 * callbacks refer to a level by its index in _levels, so an index has to be tested again whenever
 * time may have passed. The server's answers arrive later and are kept in _online by online id,
 * from where UpdateUi adds them to the rows.
 */
#include "editor/levels/my_levels_controller.h"

#include "core/game_config.h"
#include "core/scene_manager.h"
#include "editor/levels/editor_online.h"
#include "editor/levels/my_level_info_dialog.h"
#include "editor/levels/my_level_item_object.h"
#include "online/function_manager.h"
#include "platform/engine/game_object.h"
#include "platform/log/debug.h"
#include "services/analytics/analytics_helper.h"
#include "ui/audio/audio_manager.h"
#include "ui/dialogs/confirm_dialog.h"

namespace umb {

void MyLevelsController::Start() {
  // The stored list is shown at once; the server's states are filled in by a second UpdateUi when
  // the answer arrives.
  LoadLevels();
  UpdateUi();
  RefreshOnlineStates();
  AnalyticsHelper::Instance().SetScene("scene_my_levels");
}

void MyLevelsController::LoadLevels() { _levels = MyLevelModel::LoadList(); }

// Collects rows in child order whether they are active or not, which lets UpdateUi reuse the
// hidden ones.
std::vector<MyLevelItemObject*> MyLevelsController::Rows() const {
  std::vector<MyLevelItemObject*> rows;
  if (!_contentView) return rows;
  for (Transform* child : _contentView->children())
    if (auto* row = child->gameObject()->GetComponent<MyLevelItemObject>()) rows.push_back(row);
  return rows;
}

void MyLevelsController::UpdateUi() {
  std::vector<MyLevelItemObject*> rows = Rows();
  for (std::size_t i = 0; i < _levels.size(); ++i) {
    MyLevelItemObject* row = i < rows.size() ? rows[i] : nullptr;
    if (!row) {
      row = MyLevelItemObject::Build(_contentView);
      // The listener is added only when a row is built. Adding it on reuse as well would open the
      // window several times for one click.
      row->_viewEvent.AddListener([this](int index) { OnClickViewLevelAtIndex(index); });
    }
    row->gameObject()->SetActive(true);
    row->SetData(_levels[i], static_cast<int>(i));
    // A level that was not shared, or whose id the last answer did not contain, gets an empty
    // state line.
    auto online = _levels[i].OnlineLevelId.empty() ? _online.end() : _online.find(_levels[i].OnlineLevelId);
    row->SetOnlineState(online == _online.end() ? std::string() : online->second.text,
                        online != _online.end() && online->second.bad);
  }
  // With 5 rows and 3 levels, rows 3 and 4 are hidden and wait for reuse.
  for (std::size_t i = _levels.size(); i < rows.size(); ++i) rows[i]->gameObject()->SetActive(false);
  if (IsAlive(_emptyLevelObject)) _emptyLevelObject->SetActive(_levels.empty());
}

void MyLevelsController::RefreshOnlineStates() {
  // The answer may arrive after this list is gone, so the callback holds a Ref and asks it for the
  // object before use.
  Ref<MyLevelsController> self(this);
  FunctionManager::Instance().GetMyLevels([self](bool ok, const std::vector<FunctionManager::MyLevelState>& levels) {
    MyLevelsController* list = self.Get();
    // A failed request keeps the states of the last good answer.
    if (!list || !ok) return;
    list->_online.clear();
    bool checking = false;
    for (const auto& l : levels) {
      OnlineState s;
      // Hidden is tested first and so outweighs the state. Any state other than public or rejected
      // counts as still being checked.
      if (l.hidden) {
        s = {"ONLINE: hidden: " + l.hiddenReason, true, false};
      } else if (l.state == "public") {
        s = {"ONLINE: public", false, false};
      } else if (l.state == "rejected") {
        s = {"ONLINE: rejected: " + l.reason, true, false};
      } else {
        s = {"ONLINE: verifying...", false, true};
      }
      checking = checking || s.checking;
      list->_online[l.id] = s;
    }
    list->UpdateUi();
    // FollowOnlineStates calls RefreshOnlineStates itself, so without the _following test its
    // answers would start further coroutines beside the running one.
    if (checking && !list->_following) list->StartCoroutine(list->FollowOnlineStates());
  });
}

Routine MyLevelsController::FollowOnlineStates() {
  // A check takes a second or two; a few rounds see it end without asking forever.
  _following = true;
  for (int round = 0; round < 20; ++round) {
    co_await WaitForSecondsRealtime{1.5f};
    bool checking = false;
    // Looks at the latest stored answer; when nothing is being checked any more, the loop ends
    // without another request.
    for (const auto& [id, state] : _online) checking = checking || state.checking;
    if (!checking) break;
    RefreshOnlineStates();
  }
  _following = false;
}

void MyLevelsController::OnButtonCreate() {
  AudioManager::playSound(SoundType::CLICK);
  // The new record goes to the end of the list with an empty name. No level file is written here.
  _levels.push_back(MyLevelModel::CreateNew());
  UpdateUi();
  SaveLevels();
  AnalyticsHelper::Instance().TrackConversion("create_level");
}

void MyLevelsController::OnButtonBackTouched() {
  AudioManager::playSound(SoundType::CLICK);
  SceneManager::Instance().loadScene(GameConfig::SCENE_EDITOR_FUNCTIONS);
}

void MyLevelsController::OnClickViewLevelAtIndex(int index) {
  if (index < 0 || index >= static_cast<int>(_levels.size())) {
    Debug::Log("invalid level " + std::to_string(index));
    return;
  }
  MyLevelInfoDialog* d = MyLevelInfoDialog::ShowDialog();
  if (!d) return;
  d->SetData(_levels[static_cast<std::size_t>(index)]);
  d->OnDeleteCallback([this, index] { OnRemoveLevelAtIndex(index); });
  // Sharing is the online side's; the info window offers it only once that is connected.
  if (EditorOnline::Installed().CanShare())
    d->OnShareCallback([this, index] { EditorOnline::Installed().ShareLevel(this, index); });
  d->OnRenameCallback([this, index, d] {
    // The list may have become shorter while the window was open. The lower bound was already
    // tested before the window was shown.
    if (index >= static_cast<int>(_levels.size()) || !d->GetData()) return;
    _levels[static_cast<std::size_t>(index)] = *d->GetData();
    SaveLevels();
    UpdateUi();
  });
}

void MyLevelsController::OnRemoveLevelAtIndex(int index) {
  ConfirmDialog* d = ConfirmDialog::ShowConfirm("Do you really want to delete this level?");
  if (!d) return;
  d->SetRightButtonColor(ConfirmDialog::ButtonColor::RED);
  d->SetLeftButtonColor(ConfirmDialog::ButtonColor::GREEN);
  Ref self = this;
  d->SetResultCallback([this, self, index](bool yes) {
    // The dialog may outlive this list, so the Ref is tested before any member is touched, and the
    // index is tested against the list as it is now.
    if (!yes || !IsAlive(self) || index < 0 || index >= static_cast<int>(_levels.size())) return;
    _levels.erase(_levels.begin() + index);
    // Later levels have moved up by one, so the rows need their new indices. After deleting level
    // 1 of 3, the old level 2 answers to index 1.
    UpdateUi();
    SaveLevels();
  });
}

}  // namespace umb
