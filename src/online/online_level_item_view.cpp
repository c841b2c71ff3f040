/*
 * Builds one row of the online level list and fills it from a level's record. BuildTemplate
 * creates the objects and keeps pointers to the parts that change; SetData then binds a record,
 * and does so again for another level when the row is reused. Binding consults the finished and
 * downloaded lists stored on the device and asks for the picture, which may arrive after the row
 * has moved on to another level. The row and both of its buttons lead to OnButtonViewTouched,
 * which reports the row's index rather than the record.
 */
#include "online/online_level_item_view.h"

#include "online/icon_difficulty.h"
#include "online/level_thumbnail.h"
#include "persistence/user_default.h"
#include "platform/engine/game_object.h"
#include "platform/log/debug.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/ui_style.h"
#include "ui/audio/audio_manager.h"
#include "ui/dialogs/ui_builder.h"
#include "ui/dialogs/ui_icons.h"

namespace umb {

// The setters skip a label that is not there and return the row, so SetData can chain them.
OnlineLevelItemView* OnlineLevelItemView::SetLevelName(const std::string& name) {
  if (_levelName) _levelName->SetText(name);
  return this;
}
OnlineLevelItemView* OnlineLevelItemView::SetUserName(const std::string& user) {
  if (_userName) _userName->SetText(user);
  return this;
}
OnlineLevelItemView* OnlineLevelItemView::SetDownloads(std::int64_t count) {
  if (_downloadCount) _downloadCount->SetText(std::to_string(count));
  return this;
}
OnlineLevelItemView* OnlineLevelItemView::SetRate(std::int64_t like, std::int64_t dislike) {
  if (_likeCount) _likeCount->SetText(std::to_string(like));
  if (_dislikeCount) _dislikeCount->SetText(std::to_string(dislike));
  return this;
}
OnlineLevelItemView* OnlineLevelItemView::SetCompleted(bool completed) {
  for (GameObject* o : _completedObjects) o->SetActive(completed);
  return this;
}

// Clears the mark before the lookup, so a reused row drops the previous level's mark first. A row
// without data counts as not finished.
OnlineLevelItemView* OnlineLevelItemView::UpdateCompleted() {
  SetCompleted(false);
  bool done = false;
  try {
    done = _data && UserDefault::IsCompletedOnlineLevel(_data->Id);
  } catch (const std::exception&) {
    done = false;  // a damaged finished list marks nothing
  }
  return SetCompleted(done);
}

// Reads and parses the stored list afresh on each call, and SetData calls it on each bind, so the
// cost grows with the number of stored records. A record that does not parse is skipped and the
// search goes on; a list that cannot be read, or is not an array, counts as not downloaded.
bool OnlineLevelItemView::IsInDownloadedList(const std::string& id) {
  nlohmann::ordered_json all;
  try {
    all = UserDefault::GetAllDownloadedOnlineLevels();
  } catch (const std::exception&) {
    Debug::Log("Parse error");
    return false;
  }
  if (!all.is_array()) return false;
  for (const auto& e : all) {
    auto rec = OnlineLevelData::ParseStored(e);
    if (!rec) {
      Debug::Log("Parse error");
      continue;
    }
    if (rec->Id == id) return true;
  }
  return false;
}

// The record is copied in first because UpdateCompleted and ShowThumbnail read _data, not the
// argument. The two buttons get opposite flags, so one of them shows.
OnlineLevelItemView* OnlineLevelItemView::SetData(const OnlineLevelData& data, int index) {
  _data = data;
  _index = index;
  if (_iconDifficult) _iconDifficult->SetDifficult(data.Difficulty);
  SetLevelName(data.Name)->SetUserName("By " + data.UserName)->SetDownloads(data.Downloads)->SetRate(data.Like, data.Dislike);
  UpdateCompleted();
  bool downloaded = IsInDownloadedList(data.Id);
  if (_btnPlay) _btnPlay->SetActive(downloaded);
  if (_btnView) _btnView->SetActive(!downloaded);
  ShowThumbnail();
  return this;
}

void OnlineLevelItemView::ShowThumbnail() {
  if (!_thumbnail || !_data) return;
  // Back to the dark placeholder before asking, so a reused row does not keep the last level's
  // picture while the new one loads, or if none comes.
  _thumbnail->sprite = UiSprite{};
  _thumbnail->color = {0.08f, 0.1f, 0.16f, 1};
  Ref self = this;
  // Copies of the id and date say which picture was asked for. The date matters too: a picture
  // requested for an earlier upload of the same level is dropped.
  std::string want = _data->Id;
  std::int64_t date = _data->UploadDate;
  LevelThumbnail::Request(*_data, [this, self, want, date](const UiSprite& sprite) {
    // Rows are reused: the picture belongs here only while the row still shows that level.
    if (!IsAlive(self) || !_data || _data->Id != want || _data->UploadDate != date || !sprite.valid()) return;
    _thumbnail->sprite = sprite;
    _thumbnail->color = {1, 1, 1, 1};
  });
}

// Sends the index given by the last SetData; a row that was never bound only plays the click.
void OnlineLevelItemView::OnButtonViewTouched() {
  AudioManager::playSound(SoundType::CLICK);
  if (_data) _viewEvent.Invoke(_index);
}

GameObject* OnlineLevelItemView::BuildTemplate(Transform* parent) {
  // The row spans its parent's width less 16, and its height is 132 - 10 = 122, which leaves a gap
  // of 10 within kRowHeight.
  GameObject* root = UiBuilder::Rect("LevelRow", parent, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {-16, kRowHeight - 10});
  // A rim without the windows' fill and glow: the software renderer draws every row in view in every frame.
  // The clear image takes the row's touches.
  root->AddComponent<Image>()->color = {0, 0, 0, 0};
  UiFactory::AddBorder(root, UiStyle::kBorder);
  auto* row = root->AddComponent<OnlineLevelItemView>();
  Transform* t = root->transform();
  // The whole row opens the level's info, like its buttons.
  if (auto* hit = root->GetComponent<Image>()) hit->raycastTarget = true;
  auto* rowButton = root->AddComponent<Button>();
  rowButton->onClick.AddListener([row] { row->OnButtonViewTouched(); });

  GameObject* thumb = UiBuilder::Rect("Thumbnail", t, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {14, 0},
                                      {LevelThumbnail::kWidth, LevelThumbnail::kHeight});
  row->_thumbnail = UiBuilder::AddFill(thumb, {0.08f, 0.1f, 0.16f, 1});

  // Places a line by its left edge, measured from the row's left side and vertical middle. With
  // wrapping off, a long name stays on one line.
  auto text = [t](const std::string& name, Vec2 pos, Vec2 size, float font, Rgba color, bool bold) {
    GameObject* o = UiBuilder::Rect(name, t, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, pos, size);
    Text* tx = UiBuilder::AddText(o, "", font, color, TextAlignH::Left, TextAlignV::Middle, bold);
    tx->wrap = false;
    return tx;
  };
  row->_levelName = text("LevelName", {226, 28}, {430, 40}, 30, UiStyle::kText, true);
  row->_userName = text("UserName", {226, -12}, {430, 30}, 21, UiStyle::kTextDim, false);

  // Counts: downloads, likes, dislikes, each a small label beside its number.
  auto stat = [t](const std::string& name, const std::string& label, float x, Rgba color) {
    // Here x is the label's centre, and the number's centre lies 112 further on. For x = 282 the
    // label spans 227 to 337, in line with the name at 226, and the number starts at 282 + 112 -
    // 45 = 349.
    GameObject* cap = UiBuilder::Rect(name + "Label", t, {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {x, -36}, {110, 20});
    UiBuilder::AddText(cap, label, 14, UiStyle::kTextDim, TextAlignH::Left, TextAlignV::Middle, true);
    GameObject* num = UiBuilder::Rect(name, t, {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {x + 112, -36}, {90, 20});
    Text* tx = UiBuilder::AddText(num, "0", 18, color, TextAlignH::Left, TextAlignV::Middle, true);
    tx->wrap = false;
    return tx;
  };
  row->_downloadCount = stat("Downloads", "DOWNLOADS", 282, UiStyle::kAccent);
  row->_likeCount = stat("Likes", "LIKES", 452, UiStyle::kAccentGood);
  row->_dislikeCount = stat("Dislikes", "DISLIKES", 622, UiStyle::kAccentBad);

  // Ends 200 from the row's right edge. The buttons end 22 from it and are 150 wide, so they begin
  // at 172 and a gap of 28 remains.
  GameObject* diff = UiBuilder::Rect("Difficulty", t, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-200, 0}, {72, 48});
  UiBuilder::AddFill(diff, {1, 1, 1, 1});
  row->_iconDifficult = diff->AddComponent<IconDifficulty>();

  GameObject* done = UiBuilder::Rect("Completed", t, {0, 1}, {0, 1}, {0, 1}, {18, -8}, {112, 26});
  UiStyle::MakeRounded(UiBuilder::AddFill(done, UiStyle::kAccentGood), UiStyle::kAccentGood);
  GameObject* doneText = UiBuilder::Stretched("Text", done->transform());
  UiBuilder::AddText(doneText, "FINISHED", 15, {0.03f, 0.1f, 0.05f, 1}, TextAlignH::Center, TextAlignV::Middle, true);
  row->_completedObjects.push_back(done);

  // PLAY and VIEW take the same place. Both report the row as viewed, so PLAY does not start the
  // level by itself.
  Button* play = UiBuilder::TextButton("ButtonPlay", t, {0, 0}, {150, 64}, "PLAY", UiStyle::kAccentGood, 26);
  auto* prt = play->GetComponent<RectTransform>();
  prt->anchorMin = prt->anchorMax = {1, 0.5f};
  prt->pivot = {1, 0.5f};
  prt->anchoredPosition = {-22, 0};
  play->onClick.AddListener([row] { row->OnButtonViewTouched(); });
  row->_btnPlay = play->gameObject();
  Button* view = UiBuilder::TextButton("ButtonView", t, {0, 0}, {150, 64}, "VIEW", UiStyle::kAccent, 26);
  auto* vrt = view->GetComponent<RectTransform>();
  vrt->anchorMin = vrt->anchorMax = {1, 0.5f};
  vrt->pivot = {1, 0.5f};
  vrt->anchoredPosition = {-22, 0};
  view->onClick.AddListener([row] { row->OnButtonViewTouched(); });
  row->_btnView = view->gameObject();
  return root;
}

}  // namespace umb
