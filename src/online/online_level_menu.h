#pragma once
#include <functional>
#include <memory>
#include <string>

#include "online/online_level_data.h"
#include "platform/engine/component.h"

namespace umb {

class GameObject;
class ListView;
class OnlineLevelItemView;
class ScrollRect;
class Text;
class TextField;
class Transform;

/// The shared-level browser ("OnlineLevelScene"): the newest, the most downloaded or this player's
/// downloaded levels. Rows are reused: only those in view exist, each bound to the level at its place in the
/// list, so a list of hundreds scrolls as lightly as a short one. Beyond the first page, scrolling to the end
/// of NEW, TOP or a search loads the next one; the search field finds levels by id or by words of their name.
class OnlineLevelMenu : public Component {
 public:
  static constexpr const char* kEmptyList = "No levels here yet";
  static constexpr const char* kNoMatch = "No level matches your search";
  static constexpr const char* kLoadFailed = "The levels could not be loaded. Please try again later.";
  static constexpr const char* kPageFailed = "More levels could not be loaded. Please try again later.";

  GameObject* _itemTemplate = nullptr;
  Transform* _contentView = nullptr;
  Text* _title = nullptr;
  GameObject* _loadingObject = nullptr;
  std::shared_ptr<OnlineLevelList> _listData = std::make_shared<OnlineLevelList>();

  ScrollRect* _scroll = nullptr;
  ListView* _list = nullptr;
  TextField* _searchField = nullptr;
  Text* _emptyText = nullptr;

  static OnlineLevelMenu* Live();
  /// The row showing the level at `index`, or null while that place is out of view.
  OnlineLevelItemView* RowAt(int index) const;

  void FillData(std::shared_ptr<OnlineLevelList> list);
  void OnViewLevelAtIndex(int index);
  void OnButtonBackTouched();
  void SetLoadingVisible(bool visible);
  void LoadTopDownloads();
  void LoadNewLevels();
  void LoadMyDownloadLevels();
  void LoadMyOnlineLevels();
  /// Levels by id or name words; an empty query shows the list the browser was opened with again.
  void Search(const std::string& query);
  /// The next page of NEW, TOP or the search, appended to the shown list.
  void LoadNextPage();
  bool IsLoadingPage() const { return _loadingPage; }

  /// Applies `change` to every shown and cached record of level `id`, then refills the rows.
  static void ChangeRecords(const std::string& id, const std::function<void(OnlineLevelData&)>& change);
  /// Refills the rows of the live browser (after a download changed which rows can play).
  static void RefreshRows();

  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

  /// The scene and the templates of its rows and dialogs.
  static void Register();
  static void BuildScene();

 private:
  enum class Source { None, New, Top, Downloads, Search };
  void Open(Source source);
  /// Rows are made from the template as they come into view and bound to the level at their place.
  void ConnectRows();
  /// A loader's answer for generation `gen`: dropped when a newer load started or the scene is gone.
  std::function<void(std::shared_ptr<OnlineLevelList>)> Answer(bool append);
  /// Marks generation `gen`'s load as failed (told before its empty answer arrives).
  std::function<void()> Failed();
  void ShowTitle();

  static inline OnlineLevelMenu* _instance = nullptr;
  Source _opened = Source::None;
  Source _source = Source::None;
  std::string _query;
  int _generation = 0;
  bool _loadingPage = false;
  bool _mayHaveMore = false;
  bool _failed = false;
};

}  // namespace umb
