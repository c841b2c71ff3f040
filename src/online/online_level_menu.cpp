/*
 * Runs the online level browser: it loads a list from the chosen source, adds pages as the player
 * scrolls, and opens the info dialog for a touched row. Each load passes through Open, which
 * raises _generation, and the callbacks made by Answer and Failed carry the number they were made
 * with, so replies to an abandoned load are ignored. Accepted lists end in FillData, which the row
 * callbacks then read through _listData. Static helpers reach the live menu to bring shown rows up
 * to date after changes made elsewhere.
 */
#include "online/online_level_menu.h"

#include <set>

#include "core/flow_services.h"
#include "core/global_data_manager.h"
#include "core/game_config.h"
#include "core/scene_manager.h"
#include "online/function_manager.h"
#include "online/online_level_info_dialog.h"
#include "online/online_level_item_view.h"
#include "online/online_level_link.h"
#include "persistence/user_default.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scenes.h"
#include "platform/log/debug.h"
#include "platform/ui/list_view.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/text_field.h"
#include "services/analytics/analytics_helper.h"
#include "ui/audio/audio_manager.h"

namespace umb {

OnlineLevelMenu* OnlineLevelMenu::Live() { return NotDestroyed(_instance) ? _instance : nullptr; }

// Clears the pointer only if it is still this menu, since another one may have started and
// registered itself before this one was destroyed.
void OnlineLevelMenu::OnDestroy() {
  if (_instance == this) _instance = nullptr;
}

// The view listener is added when a row is created, not when it is bound; added at each bind, a
// reused row would open several dialogs for one touch. The index comes with the event, so it is
// the one from the latest bind.
void OnlineLevelMenu::ConnectRows() {
  if (!_list) return;
  Ref self = this;
  _list->createItem = [this, self](RectTransform* content) -> GameObject* {
    GameObject* row = Templates::Instantiate(OnlineLevelItemView::kTemplatePath, content->transform());
    if (!row) return nullptr;
    row->GetComponent<OnlineLevelItemView>()->_viewEvent.AddListener([this, self](int index) {
      if (IsAlive(self)) OnViewLevelAtIndex(index);
    });
    return row;
  };
  _list->bindItem = [this, self](GameObject* row, int index) {
    if (IsAlive(self) && index < static_cast<int>(_listData->size()))
      row->GetComponent<OnlineLevelItemView>()->SetData((*_listData)[static_cast<std::size_t>(index)], index);
  };
}

// _opened records the list this scene was entered for, which an emptied search goes back to, while
// _source follows what is shown now. A waiting link is taken last, once the list's own load has
// been asked for.
void OnlineLevelMenu::Start() {
  _instance = this;
  if (_itemTemplate) _itemTemplate->SetActive(false);
  ConnectRows();
  SetLoadingVisible(true);
  using AH = AnalyticsHelper;
  switch (GlobalDataManager::Instance().LevelType) {
    case LevelListType::TopNew:
      _opened = Source::New;
      AH::Instance().SetScene(AH::Scene::SceneNewLevels);
      LoadNewLevels();
      break;
    case LevelListType::TopDownload:
      _opened = Source::Top;
      AH::Instance().SetScene(AH::Scene::SceneTopLevels);
      LoadTopDownloads();
      break;
    case LevelListType::MyDownloadLevels:
      _opened = Source::Downloads;
      AH::Instance().SetScene(AH::Scene::SceneMyDownloads);
      LoadMyDownloadLevels();
      break;
    case LevelListType::MyOnlineLevel:
      if (_title) _title->SetText("");
      AH::Instance().SetScene(AH::Scene::SceneMyDownloads);
      LoadMyOnlineLevels();
      break;
    default: break;
  }
  if (std::string id = OnlineLevelLink::TakePending(); !id.empty()) OnlineLevelLink::Open(id);
}

void OnlineLevelMenu::ShowTitle() {
  if (!_title) return;
  switch (_source) {
    case Source::New: _title->SetText("NEW LEVELS"); break;
    case Source::Top: _title->SetText("TOP LEVELS"); break;
    case Source::Downloads: _title->SetText("DOWNLOADED LEVELS"); break;
    case Source::Search: _title->SetText("SEARCH: " + _query); break;
    case Source::None: break;
  }
}

void OnlineLevelMenu::SetLoadingVisible(bool visible) {
  if (_loadingObject) _loadingObject->SetActive(visible);
  if (visible && _emptyText) _emptyText->gameObject()->SetActive(false);
}

// Makes the callback for one request. With append false the list replaces the rows; with append
// true it extends them. The generation is fixed here, so Open must run first: if a request was
// made under generation 3 and a search has since raised it to 4, its answer is dropped. A failed
// request is recognised by _failed, so its failure callback has to run before its answer.
std::function<void(std::shared_ptr<OnlineLevelList>)> OnlineLevelMenu::Answer(bool append) {
  int gen = _generation;
  Ref self = this;
  return [this, self, gen, append](std::shared_ptr<OnlineLevelList> list) {
    if (!IsAlive(self) || gen != _generation) return;
    if (!list) list = std::make_shared<OnlineLevelList>();
    if (append && _failed) {
      // The rows shown stay; paging stops until the list is opened again.
      _failed = false;
      _loadingPage = false;
      _mayHaveMore = false;
      FlowServices::Installed().ShowToast(kPageFailed);
      return;
    }
    // A full page suggests there is more. When the total is an exact multiple of the page size,
    // one further request brings an empty list and ends the paging. Downloaded levels are not
    // paged.
    _mayHaveMore = _source != Source::Downloads && static_cast<int>(list->size()) >= FunctionManager::kPageSize;
    if (append) {
      _loadingPage = false;
      // Records already shown (a level that moved up between pages) are not shown twice.
      std::set<std::string> shown;
      for (const auto& r : *_listData) shown.insert(r.Id);
      for (auto& r : *list)
        if (shown.insert(r.Id).second) _listData->push_back(std::move(r));
      FillData(_listData);
      return;
    }
    FillData(list);
  };
}

// Only sets a flag. Answer uses it to keep the rows when a later page fails, and FillData to
// choose the text for an empty first page.
std::function<void()> OnlineLevelMenu::Failed() {
  int gen = _generation;
  Ref self = this;
  return [this, self, gen] {
    if (IsAlive(self) && gen == _generation) _failed = true;
  };
}

// Starts a new load and must come before Answer and Failed are called, as they copy the generation
// raised here. Clearing _loadingPage lets the new list page even if an old page request, whose
// answer will now be ignored, was still out.
void OnlineLevelMenu::Open(Source source) {
  ++_generation;
  _source = source;
  _loadingPage = false;
  _mayHaveMore = false;
  _failed = false;
  ShowTitle();
  SetLoadingVisible(true);
}

void OnlineLevelMenu::LoadNewLevels() {
  Open(Source::New);
  FunctionManager::Instance().GetNewLevels(Answer(false), Failed());
}

void OnlineLevelMenu::LoadTopDownloads() {
  Open(Source::Top);
  FunctionManager::Instance().GetTopDownloads(Answer(false), Failed());
}

// Only the ids come from the device; the records are fetched again. Entries without a text id are
// left out, and a list that cannot be read gives no ids.
void OnlineLevelMenu::LoadMyDownloadLevels() {
  Open(Source::Downloads);
  std::vector<std::string> ids;
  try {
    for (const auto& e : UserDefault::GetAllDownloadedOnlineLevels())
      if (e.is_object() && e.contains("id") && e["id"].is_string()) ids.push_back(e["id"].get<std::string>());
  } catch (const std::exception&) {
    Debug::Log("Parse error");
  }
  FunctionManager::Instance().GetLevelInfoByList(ids, 0, 50, Answer(false), Failed());
}

void OnlineLevelMenu::LoadMyOnlineLevels() {
  // Nothing to load for this list: the loading indicator stays.
}

// Spaces at both ends are dropped, so " cave " and "cave" are the same question. An empty one
// reloads the list the scene was opened with, unless that list is already shown.
void OnlineLevelMenu::Search(const std::string& query) {
  std::string q = query;
  while (!q.empty() && q.back() == ' ') q.pop_back();
  while (!q.empty() && q.front() == ' ') q.erase(0, 1);
  // The end of an edit and the FIND button both ask: the same question twice loads once.
  if (q.empty() ? _source == _opened : (_source == Source::Search && q == _query)) return;
  if (q.empty()) {
    if (_opened == Source::New) LoadNewLevels();
    else if (_opened == Source::Top) LoadTopDownloads();
    else if (_opened == Source::Downloads) LoadMyDownloadLevels();
    return;
  }
  // Set before Open, because ShowTitle puts the query in the title.
  _query = q;
  Open(Source::Search);
  FunctionManager::Instance().SearchLevels(q, 0, Answer(false), Failed());
}

// The offset is the number of records held, so with 40 rows the next request passes 40.
// _loadingPage is set before the call, so that an answer arriving at once can clear it.
void OnlineLevelMenu::LoadNextPage() {
  if (_loadingPage || !_mayHaveMore) return;
  int offset = static_cast<int>(_listData->size());
  _loadingPage = true;
  FunctionManager& fm = FunctionManager::Instance();
  if (_source == Source::New) fm.GetNewLevelsPage(offset, Answer(true), Failed());
  else if (_source == Source::Top) fm.GetTopDownloadsPage(offset, Answer(true), Failed());
  else if (_source == Source::Search) fm.SearchLevels(_query, offset, Answer(true), Failed());
  else _loadingPage = false;
}

void OnlineLevelMenu::LateUpdate() {
  // The end of the list in view asks for the next page.
  if (!_scroll || !_mayHaveMore || _loadingPage || _listData->empty()) return;
  // Position 0 is the bottom, so this asks within the last two percent of the scroll range.
  // Content no taller than the view cannot be scrolled and asks for nothing.
  if (_scroll->contentBounds().h > _scroll->viewBounds().h && _scroll->verticalNormalizedPosition() <= 0.02f)
    LoadNextPage();
}

// A null list becomes an empty one, so _listData can be used without a check afterwards. For an
// empty list, a failure is named ahead of a search without matches.
void OnlineLevelMenu::FillData(std::shared_ptr<OnlineLevelList> list) {
  _listData = list ? std::move(list) : std::make_shared<OnlineLevelList>();
  int n = static_cast<int>(_listData->size());
  if (_list) _list->SetItemCount(n);
  SetLoadingVisible(false);
  if (_emptyText) {
    _emptyText->SetText(_failed ? kLoadFailed : _source == Source::Search ? kNoMatch : kEmptyList);
    _emptyText->gameObject()->SetActive(n == 0);
  }
}

OnlineLevelItemView* OnlineLevelMenu::RowAt(int index) const {
  GameObject* row = _list ? _list->RowForIndex(index) : nullptr;
  return row ? row->GetComponent<OnlineLevelItemView>() : nullptr;
}

// The dialog works on its own copy and hands changes back here. They are written by index, which
// is valid only in the list the row came from, so the weak pointer checks that this list is still
// the one shown. Added pages keep the same list object and go at its end, so earlier indexes still
// hold.
void OnlineLevelMenu::OnViewLevelAtIndex(int index) {
  if (index < 0 || index >= static_cast<int>(_listData->size())) return;
  OnlineLevelInfoDialog* dialog = OnlineLevelInfoDialog::ShowDialog();
  if (!dialog) return;
  dialog->SetData((*_listData)[static_cast<std::size_t>(index)]);
  Ref self = this;
  std::weak_ptr<OnlineLevelList> shown = _listData;
  dialog->OnDataChanged([this, self, index, shown](const OnlineLevelData& changed) {
    if (!IsAlive(self) || shown.lock() != _listData) return;
    if (index >= static_cast<int>(_listData->size())) return;
    (*_listData)[static_cast<std::size_t>(index)] = changed;
    FillData(_listData);
  });
}

void OnlineLevelMenu::OnButtonBackTouched() {
  AudioManager::playSound(SoundType::CLICK);
  SceneManager::Instance().loadScene(GameConfig::SCENE_EDITOR_FUNCTIONS);
}

// The shown list may be the same object as a cached one, and the set makes sure it is visited
// once. Otherwise a change that takes one off a count of 5 would leave 3 instead of 4.
void OnlineLevelMenu::ChangeRecords(const std::string& id, const std::function<void(OnlineLevelData&)>& change) {
  std::set<OnlineLevelList*> lists;
  for (auto& [key, entry] : GlobalDataManager::Instance().OnlineCacheLevels)
    if (entry && entry->Data) lists.insert(entry->Data.get());
  OnlineLevelMenu* menu = Live();
  if (menu) lists.insert(menu->_listData.get());
  for (OnlineLevelList* list : lists)
    for (auto& r : *list)
      if (r.Id == id) change(r);
  if (menu) menu->FillData(menu->_listData);
}

void OnlineLevelMenu::RefreshRows() {
  if (OnlineLevelMenu* menu = Live()) menu->FillData(menu->_listData);
}

}  // namespace umb
