/*
 * Shows the achievements as a grid of tiles and keeps them in step with what the game services
 * report. BuildTemplate creates the tiles once; Load requests the states, ProgressOf turns them
 * into fractions, and Refresh paints tiles, summary and status line from _progress and the two
 * flags. Answers arrive later, so each callback checks that the dialog is still alive before
 * touching it. The achievements list must hold at least kCount entries, because both loops index
 * it by tile number.
 */
#include "services/game_center/achievements_dialog.h"

#include <algorithm>
#include <cmath>

#include "persistence/user_default.h"
#include "platform/backend/backend.h"
#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_style.h"
#include "services/game_center/game_center_helper.h"
#include "ui/audio/audio_manager.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/dialogs/ui_builder.h"
#include "ui/dialogs/ui_icons.h"

namespace umb {

namespace {
// With kCount at 25 this gives five rows; the panel size and the top row's position in
// BuildTemplate are chosen to fit that.
constexpr int kColumns = 5;
constexpr float kTileW = 216, kTileH = 104, kGap = 10;
constexpr Rgba kLockedTile{0.08f, 0.10f, 0.14f, 0.92f};
constexpr Rgba kUnlockedTile{0.17f, 0.13f, 0.07f, 0.95f};
constexpr Rgba kGold{1.0f, 0.80f, 0.30f, 1};
}  // namespace

AchievementsDialog* AchievementsDialog::ShowDialog() {
  auto* d = DialogManager::GetOrCreate().CreateDialog<AchievementsDialog>(kTemplatePath);
  if (!d) return nullptr;
  // Called before Show so the dialog appears with its loading state already painted.
  d->Load();
  // Progress reported just before opening (after a sign-in) may still be on its way: read again once open.
  d->OnDialogDidShow([d] { d->Load(); });
  d->Show();
  return d;
}

// The index must be valid for the achievements list. An achievement without a matching state gives
// 0. With 20 steps of a threshold of 50 and a percent of 0, a counter gives max(0, 0.4) = 0.4,
// while a level achievement uses the percent alone. The threshold must not be zero, as it is a
// divisor here and in Refresh.
float AchievementsDialog::ProgressOf(int index, const std::vector<AchievementState>& states) {
  const auto& info = GameCenterHelper::Achievements()[static_cast<size_t>(index)];
  float p = 0;
  for (const auto& s : states) {
    if (s.id != *info.id) continue;
    p = static_cast<float>(s.percent / 100.0);
    // Counters arrive as steps when reported one event at a time.
    if (info.kind != GameCenterHelper::AchievementKind::Level)
      p = std::max(p, static_cast<float>(s.steps) / static_cast<float>(info.threshold));
  }
  return std::clamp(p, 0.0f, 1.0f);
}

// The flags form three states: not loaded means waiting, loaded alone means the values are valid,
// and loaded with failed means the attempt ended without an answer. ShowDialog calls this twice,
// before and after the opening, so it must cope with an earlier request still being under way.
void AchievementsDialog::Load() {
  // After a failure there are no values worth keeping, so the next attempt starts again from zero
  // with the loading text.
  bool reload = _loaded && !_failed;
  _loaded = reload;  // a reload keeps showing the earlier values until the new ones arrive
  _failed = false;
  if (!reload) _progress.fill(0);
  Refresh();
  GameServices* gs = GameCenterHelper::Services();
  if (!gs) {
    // Loaded is set as well, since Refresh would otherwise go on showing the loading text instead
    // of the error.
    _loaded = _failed = true;
    Refresh();
    return;
  }
  Ref<Dialog> self = this;
  gs->LoadAchievements([this, self](const std::vector<AchievementState>& states) {
    if (!IsAlive(self)) return;
    // Read when the answer arrives, so the level bars use the level of that moment.
    _currentLevel = UserDefault::getCurrentLevel();
    for (int i = 0; i < kCount; ++i) _progress[static_cast<size_t>(i)] = ProgressOf(i, states);
    // A non-empty answer proves the request worked. Without a backend there is nothing to check
    // against, so an empty answer is accepted as no progress.
    if (!states.empty() || !GameCenterHelper::ServiceBackend()) {
      _loaded = true;
      Refresh();
      return;
    }
    // An empty answer is also what a failed request gives: say so when the server cannot be reached.
    GameCenterHelper::ServiceBackend()->CheckReachable([this, self](bool reachable) {
      if (!IsAlive(self)) return;
      // Until this point a first load still shows the loading text. A reachable server then gives
      // 0 / 25 unlocked, an unreachable one the error line.
      _loaded = true;
      _failed = !reachable;
      Refresh();
    });
  });
}

int AchievementsDialog::UnlockedCount() const {
  // ProgressOf clamps to 1, so a finished achievement holds exactly 1 and passes this test.
  return static_cast<int>(std::count_if(_progress.begin(), _progress.end(), [](float p) { return p >= 1.0f; }));
}

const std::string& AchievementsDialog::StatusText() const {
  // The function returns a reference, so the empty result must outlive the call.
  static const std::string kEmpty;
  return _statusText ? _statusText->text : kEmpty;
}

// Repaints everything from the current fields and requests nothing, so it can be called after any
// change of state.
void AchievementsDialog::Refresh() {
  const auto& list = GameCenterHelper::Achievements();
  for (int i = 0; i < kCount; ++i) {
    Tile& tile = _tiles[static_cast<size_t>(i)];
    // BuildTemplate fills a tile's pointers together, so a set object means the other parts can be
    // used without checks.
    if (!tile.object) continue;
    const auto& info = list[static_cast<size_t>(i)];
    float p = _progress[static_cast<size_t>(i)];
    bool unlocked = p >= 1.0f;
    tile.background->color = unlocked ? kUnlockedTile : kLockedTile;
    tile.icon->sprite = unlocked ? UiIcons::Star() : UiIcons::Lock();
    tile.icon->color = unlocked ? kGold : Rgba{0.45f, 0.52f, 0.62f, 0.8f};
    tile.title->color = unlocked ? kGold : UiStyle::kText;
    tile.description->color = unlocked ? Rgba{0.95f, 0.88f, 0.70f, 1} : UiStyle::kTextDim;
    // The small addition guards against float rounding: 7 of 10 steps may come back as 6.9999,
    // which would floor to 6.
    int done = static_cast<int>(std::floor(p * static_cast<float>(info.threshold) + 1e-3f));
    // Only the platform unlocks a level achievement; until then the bar shows the levels won here.
    if (!unlocked && info.kind == GameCenterHelper::AchievementKind::Level)
      done = std::clamp(_currentLevel, 0, info.threshold);
    if (unlocked) done = info.threshold;
    // The bar uses the same whole number as the count text. For a level achievement with threshold
    // 50, level 12 gives 12 / 50 and a bar of 0.24; level 60 gives 50 / 50 and a full bar, yet the
    // tile stays locked until the platform unlocks it.
    tile.bar->SetFillAmount(static_cast<float>(done) / static_cast<float>(info.threshold));
    tile.bar->color = unlocked ? kGold : UiStyle::kAccent;
    tile.count->SetText(unlocked ? "Unlocked" : std::to_string(done) + " / " + std::to_string(info.threshold));
    tile.count->color = unlocked ? kGold : UiStyle::kTextDim;
  }
  // Left empty while waiting or after a failure, so zeros are not presented as a result. The 25 in
  // the text is written out and must change along with kCount.
  if (_summaryText)
    _summaryText->SetText(_loaded && !_failed ? std::to_string(UnlockedCount()) + " / 25 unlocked" : "");
  if (_statusText)
    _statusText->SetText(!_loaded ? "Loading..." : _failed ? "Cannot reach the game server. Check your connection." : "");
}

void AchievementsDialog::OnButtonCloseTouched() {
  if (_hiding) return;
  AudioManager::playSound(SoundType::CLICK);
  Hide();
}

GameObject* AchievementsDialog::BuildTemplate(Transform* parent) {
  GameObject* root = UiBuilder::Centered("AchievementsDialog", parent, {0, 0}, {1180, 690});
  UiBuilder::DressPanel(root, {1.0f, 0.80f, 0.30f, 0.40f});
  // Starts at zero scale, so nothing is visible until the dialog is scaled up.
  root->transform()->setLocalScale({0, 0, 1});
  auto* d = root->AddComponent<AchievementsDialog>();
  Transform* t = root->transform();

  GameObject* title = UiBuilder::Rect("Title", t, {0, 1}, {0, 1}, {0, 1}, {40, -18}, {500, 46});
  UiBuilder::AddText(title, "ACHIEVEMENTS", 34, UiStyle::kText, TextAlignH::Left, TextAlignV::Middle, true);
  GameObject* summary = UiBuilder::Rect("Summary", t, {1, 1}, {1, 1}, {1, 1}, {-90, -18}, {400, 46});
  d->_summaryText = UiBuilder::AddText(summary, "", 26, kGold, TextAlignH::Right, TextAlignV::Middle, true);
  Button* close = UiBuilder::IconButton("ButtonClose", t, {1, 1}, {-14, -14}, 52, UiIcons::Close(), UiStyle::kText);
  close->onClick.AddListener([d] { d->OnButtonCloseTouched(); });

  float gridW = kColumns * kTileW + (kColumns - 1) * kGap;
  // The grid is 5 * 216 + 4 * 10 = 1120 wide, so column centres run from -452 to 452 in steps of
  // 226. Rows start at 206 and go down by 114 to -250, which leaves room for the status line at
  // -328.
  float x0 = -gridW / 2 + kTileW / 2, y0 = 206;
  const auto& list = GameCenterHelper::Achievements();
  for (int i = 0; i < kCount; ++i) {
    const auto& info = list[static_cast<size_t>(i)];
    Tile& tile = d->_tiles[static_cast<size_t>(i)];
    // Tiles fill row by row: index 7 is column 2 of row 1, at x 0 and y 92.
    float x = x0 + static_cast<float>(i % kColumns) * (kTileW + kGap);
    float y = y0 - static_cast<float>(i / kColumns) * (kTileH + kGap);
    tile.object = UiBuilder::Centered(std::string("Tile_") + info.name, t, {x, y}, {kTileW, kTileH});
    tile.background = UiBuilder::AddFill(tile.object, kLockedTile);
    UiStyle::MakeRounded(tile.background, kLockedTile);
    Transform* tt = tile.object->transform();

    GameObject* icon = UiBuilder::Rect("Icon", tt, {0, 1}, {0, 1}, {0, 1}, {10, -10}, {34, 34});
    tile.icon = UiBuilder::AddImage(icon, UiIcons::Lock(), UiStyle::kTextDim);
    GameObject* ttl = UiBuilder::Rect("Title", tt, {0, 1}, {1, 1}, {0, 1}, {52, -8}, {-60, 38});
    tile.title = UiBuilder::AddText(ttl, info.title, 19, UiStyle::kText, TextAlignH::Left, TextAlignV::Middle, true);
    // A long title shrinks towards size 13 instead of wrapping into the description.
    tile.title->bestFit = true;
    tile.title->minFontSize = 13;
    tile.title->wrap = false;
    GameObject* desc = UiBuilder::Rect("Description", tt, {0, 1}, {1, 1}, {0, 1}, {12, -46}, {-24, 22});
    tile.description = UiBuilder::AddText(desc, info.description, 15, UiStyle::kTextDim, TextAlignH::Left,
                                          TextAlignV::Middle);
    tile.description->wrap = false;

    // The bar leaves room on its right for the count, so the description line above stays clear.
    GameObject* track = UiBuilder::Rect("Track", tt, {0, 0}, {1, 0}, {0, 0}, {12, 16}, {-112, 10});
    UiStyle::MakeRounded(UiBuilder::AddFill(track, UiStyle::kTrackOff), UiStyle::kTrackOff);
    GameObject* bar = UiBuilder::Stretched("Bar", track->transform());
    tile.bar = UiBuilder::AddFill(bar, UiStyle::kAccent);
    // With a filled image only the fill amount changes, so Refresh never has to resize the bar.
    tile.bar->type = Image::Type::Filled;
    tile.bar->fillMethod = Image::FillMethod::Horizontal;
    tile.bar->fillAmount = 0;
    GameObject* count = UiBuilder::Rect("Count", tt, {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {92, 22});
    tile.count = UiBuilder::AddText(count, "", 15, UiStyle::kTextDim, TextAlignH::Right, TextAlignV::Middle, true);
  }

  GameObject* status = UiBuilder::Centered("Status", t, {0, -328}, {800, 28});
  d->_statusText = UiBuilder::AddText(status, "", 22, UiStyle::kTextDim, TextAlignH::Center, TextAlignV::Middle);
  // Comes last because it needs the tiles and both texts; it puts in the first counts and the
  // loading text.
  d->Refresh();
  return root;
}

}  // namespace umb
