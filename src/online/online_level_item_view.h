#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "online/online_level_data.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace umb {

class GameObject;
class IconDifficulty;
class Image;
class Text;
class Transform;

/// The row's view event: the index of the row in the shown list.
using OnlineButtonEvent = Event<int>;

/// One row of the online level browser: picture, name, author, counts, difficulty, finished mark, and the
/// play button (downloaded) or the view button (not yet).
class OnlineLevelItemView : public Component {
 public:
  static constexpr const char* kTemplatePath = "Online/LevelRow";
  static constexpr float kRowHeight = 132;

  Text* _levelName = nullptr;
  Text* _userName = nullptr;
  Text* _downloadCount = nullptr;
  Text* _likeCount = nullptr;
  Text* _dislikeCount = nullptr;
  IconDifficulty* _iconDifficult = nullptr;
  std::vector<GameObject*> _completedObjects;
  GameObject* _btnPlay = nullptr;
  GameObject* _btnView = nullptr;
  OnlineButtonEvent _viewEvent;
  std::optional<OnlineLevelData> _data;
  int _index = -1;
  Image* _thumbnail = nullptr;

  OnlineLevelItemView* SetData(const OnlineLevelData& data, int index);
  OnlineLevelItemView* SetLevelName(const std::string& name);
  OnlineLevelItemView* SetUserName(const std::string& user);
  OnlineLevelItemView* SetDownloads(std::int64_t count);
  OnlineLevelItemView* SetRate(std::int64_t like, std::int64_t dislike);
  OnlineLevelItemView* SetCompleted(bool completed);
  OnlineLevelItemView* UpdateCompleted();
  void OnButtonViewTouched();

  /// Whether the stored downloaded list holds a record with this id (dates are not compared here).
  static bool IsInDownloadedList(const std::string& id);

  static GameObject* BuildTemplate(Transform* parent);

 private:
  void ShowThumbnail();
};

}  // namespace umb
