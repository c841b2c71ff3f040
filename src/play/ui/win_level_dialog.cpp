/*
 * Fills and runs the dialog that ends an editor test play or a shared level. ShowDialog sets the
 * texts before showing; Start then hides what does not fit the kind of play and, when a board is
 * connected, starts the coroutine that keeps asking for it. Outside the editor the glow and the
 * fireworks wait until the dialog has opened. The buttons share _acted, so the first one touched
 * wins, and they put off replay, edit, race and menu to the end of the frame. BuildTemplate lays
 * out both variants at once and relies on Start to choose.
 */
#include "play/ui/win_level_dialog.h"

#include <memory>

#include "platform/ui/rect_transform.h"
#include "play/ui/play_boards.h"

#include "core/common_utils.h"
#include "core/flow_services.h"
#include "core/game_config.h"
#include "core/global_data_manager.h"
#include "core/scene_manager.h"
#include "persistence/user_default.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scenes.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_style.h"
#include "ui/anim/zoom_in_and_fade_anim.h"
#include "ui/audio/audio_manager.h"
#include "ui/dialogs/confirm_dialog.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/dialogs/ui_builder.h"
#include "ui/dialogs/ui_icons.h"

namespace umb {

namespace {
bool EditorPlay() { return GlobalDataManager::Instance().IsEditorMode(); }
// Cuts to whole seconds instead of rounding: 59.9 is shown as 59 seconds.
std::string Clock(float seconds) { return CommonUtils::GetTimeStringFromSeconds(static_cast<double>(static_cast<long long>(seconds))); }
}  // namespace

WinLevelDialog* WinLevelDialog::ShowDialog(int attempt, float totalTime, float time, int score, float diff) {
  auto* d = DialogManager::GetOrCreate().CreateDialog<WinLevelDialog>(kTemplatePath);
  if (!d) return nullptr;
  d->SetStatistics(attempt, totalTime, time, score);
  d->SetDiff(diff);
  d->Show();
  return d;
}

void WinLevelDialog::SetStatistics(int attempt, float totalTime, float time, int score) {
  std::string labels = "Attempt:\nTotal Time:\nLevel Time:";
  std::string values = std::to_string(attempt) + "\n" + Clock(totalTime) + "\n" + Clock(time);
  // Labels and values are two separate texts whose rows must match line for line, so a new row has
  // to go into both. An editor test play has three rows, a shared level four.
  if (!EditorPlay()) {
    labels += "\nScore:";
    values += "\n" + std::to_string(score);
  }
  if (_leftText) _leftText->SetText(labels);
  if (_statText) _statText->SetText(values);
}

void WinLevelDialog::SetDiff(float diff) {
  // Tested from the top down, so each step needs only its lower bound: 2.0 fails 2.6, passes 1.7
  // and gives 2.
  _diffIndex = diff >= 2.6f ? 3 : diff >= 1.7f ? 2 : diff >= 1 ? 1 : 0;
  if (!IsAlive(_iconDiff)) return;
  // Three marks: lit up to the index; with no rating one dim mark.
  int i = 0;
  for (Transform* mark : _iconDiff->transform()->children()) {
    ++i;
    // i counts from 1: index 2 leaves marks 1 and 2 on and the third off, index 0 leaves only the
    // first.
    mark->gameObject()->SetActive(_diffIndex == 0 ? i == 1 : i <= _diffIndex);
    if (auto* img = mark->gameObject()->GetComponent<Image>())
      img->color = _diffIndex == 0 ? UiStyle::kTextDim : Rgba{1.0f, 0.45f, 0.45f, 1};
  }
}

void WinLevelDialog::Start() {
  bool editor = EditorPlay();
  if (IsAlive(_btnEditObject)) _btnEditObject->SetActive(editor);
  if (IsAlive(_iconDiff)) _iconDiff->SetActive(!editor);
  bool board = !editor && PlayBoards::Installed().Connected();
  if (IsAlive(_btnRaceObject)) _btnRaceObject->SetActive(board);
  if (IsAlive(_boardObject)) _boardObject->SetActive(board);
  // The template puts the texts at x -320 and -20 to leave room for the board at 320; without it
  // they move to -150 and 150, even about the centre.
  if (!board) {
    // Without a board the statistics take the whole dialog.
    if (auto* rt = _leftText ? _leftText->gameObject()->GetComponent<RectTransform>() : nullptr) rt->anchoredPosition.x = -150;
    if (auto* rt = _statText ? _statText->gameObject()->GetComponent<RectTransform>() : nullptr) rt->anchoredPosition.x = 150;
  } else {
    StartCoroutine(FollowBoard());
  }
  if (!editor) OnDialogDidShow([this] { OnShown(); });
}

// Asks up to 20 times, half a second apart, so for about ten seconds at most. It stops early once
// an answer is no longer pending or when a request is refused; an answer that never comes counts
// as pending.
Routine WinLevelDialog::FollowBoard() {
  std::string id = GlobalDataManager::Instance().CurrentLevelId;
  auto state = std::make_shared<std::pair<bool, bool>>(false, true);  // answered, pending
  Ref<WinLevelDialog> self(this);
  for (int round = 0; round < 20 && state->second; ++round) {
    state->first = false;
    // The answer may arrive after the coroutine or the dialog has ended: the state is shared so
    // that it outlives both, and the Ref is checked before the dialog's text is touched.
    bool asked = PlayBoards::Installed().RequestBoard(id, [this, self, state](const std::string& text, bool pending) {
      state->first = true;
      state->second = pending;
      if (self.Get() && _boardText) _boardText->SetText(text);
    });
    if (!asked) co_return;
    // Dialogs stop game time: the wait is real time.
    co_await WaitForSecondsRealtime{0.5f};
  }
}

void WinLevelDialog::OnButtonRaceTouched() {
  if (_acted) return;
  // Set before the work is queued, so a second touch in the same frame cannot start another
  // action.
  _acted = true;
  AudioManager::playSound(SoundType::CLICK);
  std::string id = GlobalDataManager::Instance().CurrentLevelId;
  // The id is copied, so the deferred call depends neither on the dialog nor on a later change of
  // the current level.
  CommonUtils::RunFunctionAtEndOfFrame(this, [id] { PlayBoards::Installed().Race(id); });
}

void WinLevelDialog::OnShown() {
  for (ZoomInAndFadeAnim* z : gameObject()->GetComponentsInChildren<ZoomInAndFadeAnim>()) z->Play();
  Camera* cam = Camera::main();
  Vec3 at = cam ? cam->transform()->position() : Vec3{0, 0, 0};
  // One burst on each side of the camera: with the camera at x 10 they stand at 6 and 14. Without
  // a camera the origin is used.
  for (float dx : {-4.0f, 4.0f}) {
    if (GameObject* fw = Templates::Instantiate(_fireworks)) fw->transform()->setPosition({at.x + dx, at.y, 0});
  }
}

void WinLevelDialog::OnButtonReplayTouched() {
  if (_acted) return;
  _acted = true;
  AudioManager::playSound(SoundType::CLICK);
  auto& g = GlobalDataManager::Instance();
  if (g.IsEditorMode()) {
    CommonUtils::RunFunctionAtEndOfFrame(this, [] { GlobalDataManager::Instance().DoPlayEditingLevel(); });
    return;
  }
  std::string content = FlowServices::Installed().ReadLevelFile(g.CurrentLevelId).value_or("");
  if (content.empty()) {
    if (ConfirmDialog* n = ConfirmDialog::ShowNotice("Level error! Please try again later!")) {
      auto menu = [] { SceneManager::Instance().loadScene(GameConfig::SCENE_ONLINE_LEVEL_LIST); };
      // The answer and the closing of the notice both lead to the level list; the dialog's own
      // buttons are dead by now, as _acted is set.
      n->SetResultCallback([menu](bool) { menu(); });
      n->OnDialogDidHide(menu);
    }
    return;
  }
  // The text is captured by value because this function has returned by the time the level starts.
  CommonUtils::RunFunctionAtEndOfFrame(this, [content] {
    auto& gd = GlobalDataManager::Instance();
    gd.DoPlayOnlineLevel(gd.CurrentLevelId, content, gd.CurrentLevelDiff);
  });
}

void WinLevelDialog::OnButtonEditTouched() {
  if (_acted) return;
  _acted = true;
  AudioManager::playSound(SoundType::CLICK);
  CommonUtils::RunFunctionAtEndOfFrame(this, [] {
    GlobalDataManager::Instance().DoEditLevel(UserDefault::GetCurrentEditLevelId());
  });
}

void WinLevelDialog::OnButtonMenuTouched() {
  if (_acted) return;
  _acted = true;
  AudioManager::playSound(SoundType::CLICK);
  DoMenu();
}

void WinLevelDialog::DoMenu() {
  bool editor = EditorPlay();
  CommonUtils::RunFunctionAtEndOfFrame(this, [editor] {
    SceneManager::Instance().loadScene(editor ? GameConfig::SCENE_EDIT_LEVEL_LIST : GameConfig::SCENE_ONLINE_LEVEL_LIST);
  });
}

GameObject* WinLevelDialog::BuildTemplate(Transform* parent) {
  GameObject* root = UiBuilder::Centered("WinLevelDialog", parent, {0, 0}, {1000, 470});
  UiBuilder::DressPanel(root, {1.0f, 0.82f, 0.35f, 0.6f});
  root->transform()->setLocalScale({0, 0, 1});
  Transform* t = root->transform();
  auto* d = root->AddComponent<WinLevelDialog>();

  // A burst of light behind the title greets a shared-level win; the title itself is always there.
  GameObject* burst = UiBuilder::Centered("TitleGlow", t, {0, 180}, {600, 150});
  Image* glow = UiBuilder::AddImage(burst, UiIcons::Spark(), {1.0f, 0.75f, 0.3f, 0.8f});
  glow->preserveAspect = false;
  glow->blend = BlendMode::Additive;
  auto* zoom = burst->AddComponent<ZoomInAndFadeAnim>();
  zoom->_startScale = {0.2f, 0.2f, 1};
  zoom->_animTime = 0.6f;
  zoom->_easeType = Ease::OutBack;
  GameObject* title = UiBuilder::Centered("Title", t, {0, 180}, {560, 64});
  UiBuilder::AddText(title, "LEVEL COMPLETE", 40, {1.0f, 0.88f, 0.5f, 1}, TextAlignH::Center, TextAlignV::Middle, true);

  GameObject* diff = UiBuilder::Centered("IconDiff", t, {0, 124}, {150, 40});
  for (int i = 0; i < 3; ++i) {
    // Marks sit at x -44, 0 and 44; SetDiff counts the children in this order, so other children
    // must not be added to this node.
    GameObject* mark = UiBuilder::Centered("Mark" + std::to_string(i), diff->transform(), {-44.0f + 44.0f * i, 0}, {40, 40});
    UiBuilder::AddImage(mark, UiIcons::Skull(), {1.0f, 0.45f, 0.45f, 1});
  }
  d->_iconDiff = diff;

  GameObject* left = UiBuilder::Centered("Labels", t, {-320, 4}, {270, 190});
  d->_leftText = UiBuilder::AddText(left, "", 30, UiStyle::kTextDim, TextAlignH::Right, TextAlignV::Middle);
  d->_leftText->lineSpacing = 1.2f;
  GameObject* right = UiBuilder::Centered("Values", t, {-20, 4}, {270, 190});
  d->_statText = UiBuilder::AddText(right, "", 30, UiStyle::kText, TextAlignH::Left, TextAlignV::Middle, true);
  d->_statText->lineSpacing = 1.2f;
  // The shared level's board, beside the statistics.
  GameObject* board = UiBuilder::Centered("Board", t, {320, 4}, {300, 250});
  UiStyle::MakeRounded(UiBuilder::AddFill(board, {0.05f, 0.07f, 0.12f, 0.85f}), {1.0f, 0.82f, 0.35f, 0.35f});
  d->_boardText = UiBuilder::AddText(UiBuilder::Stretched("Text", board->transform()), "BEST TIMES\n...", 20,
                                     UiStyle::kText, TextAlignH::Center, TextAlignV::Middle);
  d->_boardText->lineSpacing = 1.1f;
  d->_boardObject = board;

  Rgba green = ConfirmDialog::ColorOf(ConfirmDialog::ButtonColor::GREEN);
  Rgba yellow = ConfirmDialog::ColorOf(ConfirmDialog::ButtonColor::YELLOW);
  Button* replay = UiBuilder::TextButton("BtnReplay", t, {-200, -175}, {180, 70}, "REPLAY", green);
  Button* edit = UiBuilder::TextButton("BtnEdit", t, {0, -175}, {180, 70}, "EDIT", yellow);
  // Shares the place of the edit button; Start never leaves both active, since the race needs a
  // board and a board needs play outside the editor.
  Button* race = UiBuilder::TextButton("BtnRace", t, {0, -175}, {180, 70}, "RACE #1", {1.0f, 0.75f, 0.35f, 1});
  Button* menu = UiBuilder::TextButton("BtnMenu", t, {200, -175}, {180, 70}, "MENU", {0.62f, 0.82f, 1.0f, 1});
  replay->onClick.AddListener([d] { d->OnButtonReplayTouched(); });
  edit->onClick.AddListener([d] { d->OnButtonEditTouched(); });
  race->onClick.AddListener([d] { d->OnButtonRaceTouched(); });
  menu->onClick.AddListener([d] { d->OnButtonMenuTouched(); });
  d->_btnEditObject = edit->gameObject();
  d->_btnRaceObject = race->gameObject();
  return root;
}

}  // namespace umb
