/*
 * Builds and runs the leaderboard window. SetBoard resets the state and starts two independent
 * requests, one for the top list and one for the player's own entry. Each answer stores its part
 * in the fields and calls Refresh, which redraws the rows and texts from those fields alone. A
 * generation number ties the answers to the request that asked for them, so quick switching
 * between boards cannot mix their data.
 */
#include "services/game_center/leaderboard_dialog.h"

#include "platform/backend/backend.h"
#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/segmented_control.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/ui_style.h"
#include "services/game_center/game_center_helper.h"
#include "ui/audio/audio_manager.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/dialogs/ui_builder.h"
#include "ui/dialogs/ui_icons.h"

namespace umb {

namespace {
constexpr float kRowHeight = 36;
constexpr float kListTop = 148;  // y of the first row's centre
const std::string& BoardId(LeaderboardDialog::Board b) {
  return b == LeaderboardDialog::Board::BestScore ? GameCenterHelper::LEADERBOARD_BEST_SCORE
                                                  : GameCenterHelper::LEADERBOARD_BEST_LEVEL;
}
}  // namespace

LeaderboardDialog* LeaderboardDialog::ShowDialog(Board board) {
  auto* d = DialogManager::GetOrCreate().CreateDialog<LeaderboardDialog>(kTemplatePath);
  if (!d) return nullptr;
  // Set before Show, so the window's texts are already filled in when it appears.
  d->SetBoard(board);
  d->Show();
  return d;
}

const std::string& LeaderboardDialog::StatusText() const {
  // The method returns a reference, so the fallback must outlive the call.
  static const std::string kEmpty;
  return _statusText ? _statusText->text : kEmpty;
}

const std::string& LeaderboardDialog::OwnText() const {
  static const std::string kEmpty;
  return _ownText ? _ownText->text : kEmpty;
}

// Twelve reads "Level 12" on the level board and "12" on the score board.
std::string LeaderboardDialog::FormatValue(std::int64_t value) const {
  return _board == Board::BestLevel ? "Level " + std::to_string(value) : std::to_string(value);
}

void LeaderboardDialog::SetBoard(Board board) {
  _board = board;
  // The control is set only when it shows another board, as when the board is chosen in code.
  if (_boardControl && _boardControl->selectedIndex() != static_cast<int>(board))
    _boardControl->SetSelectedIndex(static_cast<int>(board), false);
  if (_valueHeader) _valueHeader->SetText(board == Board::BestScore ? "SCORE" : "LEVEL");
  _entries.clear();
  // This placeholder has no rank above 0, which Refresh treats as having no entry.
  _own = {-1, "", "", 0};
  _topLoaded = _ownLoaded = _failed = _unreachable = false;
  // The first load gets 1. Switching boards before it is answered makes the number 2, and late
  // answers that still hold 1 are ignored. Choosing the same board again counts as a new load too.
  int generation = ++_generation;
  // Draws the emptied state at once, so the old board's rows disappear and "Loading..." stands
  // until an answer comes.
  Refresh();

  GameServices* gs = GameCenterHelper::Services();
  if (!gs) {
    // Both loads count as finished: isLoaded() must not stay false, and Refresh would show
    // "Loading..." instead of the failure text while _topLoaded is unset.
    _topLoaded = _ownLoaded = _failed = true;
    Refresh();
    return;
  }
  // Answers of an earlier board (or of a closed window) are dropped.
  Ref<Dialog> self = this;
  // IsAlive has to come first: for a destroyed window the && stops there, and _generation is not
  // read through a dangling `this`.
  auto current = [this, self, generation] { return IsAlive(self) && generation == _generation; };
  gs->LoadTopScores(BoardId(board), kTopCount, [this, current](const std::vector<LeaderboardEntry>& list) {
    if (!current()) return;
    _entries = list;
    // Entries prove that the server answered. Without a backend there is nothing to ask, so an
    // empty list is then taken as an empty board.
    if (!list.empty() || !GameCenterHelper::ServiceBackend()) {
      _topLoaded = true;
      Refresh();
      return;
    }
    // An empty answer is also what a failed request gives: tell an empty board from an unreachable server.
    GameCenterHelper::ServiceBackend()->CheckReachable([this, current](bool reachable) {
      if (!current()) return;
      // Set only after the check, so "Loading..." stays until it is known which message fits the
      // empty list.
      _topLoaded = true;
      _unreachable = !reachable;
      Refresh();
    });
  });
  // Either request may be answered first; each redraws with what has arrived so far.
  gs->LoadOwnEntry(BoardId(board), [this, current](const LeaderboardEntry& own) {
    if (!current()) return;
    _own = own;
    _ownLoaded = true;
    Refresh();
  });
}

void LeaderboardDialog::Refresh() {
  // The own entry may come later than the list or not exist at all, so the signed-in player's id
  // stands in and the own row can be marked as soon as the list is there.
  std::string ownId = _own.playerId;
  if (ownId.empty())
    if (GameServices* gs = GameCenterHelper::Services()) ownId = gs->PlayerId();
  for (int i = 0; i < kTopCount; ++i) {
    Row& row = _rows[static_cast<size_t>(i)];
    if (!row.object) continue;
    // With 3 entries, rows 4 to 10 are hidden. Entries beyond kTopCount are not drawn.
    bool used = i < static_cast<int>(_entries.size());
    row.object->SetActive(used);
    if (!used) continue;
    const LeaderboardEntry& e = _entries[static_cast<size_t>(i)];
    // Without the empty test, entries that carry no player id would all be marked as the player's
    // own while nobody is signed in.
    bool mine = !ownId.empty() && e.playerId == ownId;
    row.rank->SetText("#" + std::to_string(e.rank));
    row.name->SetText(e.name.empty() ? "(no name)" : e.name);
    row.value->SetText(FormatValue(e.value));
    Rgba textColor = mine ? UiStyle::kAccentWarm : UiStyle::kText;
    row.rank->color = mine ? UiStyle::kAccentWarm : UiStyle::kTextDim;
    row.name->color = textColor;
    row.value->color = textColor;
    // The own row gets a warm tint; of the others, every second one gets a faint stripe.
    row.highlight->color = mine ? Rgba{1.0f, 0.62f, 0.22f, 0.16f} : Rgba{1, 1, 1, i % 2 == 0 ? 0.04f : 0.0f};
  }
  if (_statusText) {
    std::string status;
    // The order of the tests matters: an unreachable server also leaves the list empty, so it must
    // be tested before the "No scores" text. With entries loaded no branch matches and the text is
    // cleared.
    if (!_topLoaded) status = "Loading...";
    else if (_failed) status = "The game services are not available.";
    else if (_unreachable) status = "Cannot reach the game server.\nCheck your connection and try again.";
    else if (_entries.empty()) status = "No scores on this board yet.\nWin a level to be the first!";
    _statusText->SetText(status);
  }
  if (_ownText) {
    std::string own;
    // Stays blank after a failure, so a missing answer is not shown as having no entry. Rank 37
    // with value 12 on the level board gives "You: rank #37   best level 12".
    if (!_ownLoaded || _unreachable || _failed) own = "";
    else if (_own.rank > 0)
      own = "You: rank #" + std::to_string(_own.rank) + "   " +
            (_board == Board::BestScore ? "best score " : "best level ") + std::to_string(_own.value);
    else own = "You have no entry on this board yet.";
    _ownText->SetText(own);
  }
}

void LeaderboardDialog::OnButtonCloseTouched() {
  // Ignores further touches while the window is already closing.
  if (_hiding) return;
  AudioManager::playSound(SoundType::CLICK);
  Hide();
}

GameObject* LeaderboardDialog::BuildTemplate(Transform* parent) {
  GameObject* root = UiBuilder::Centered("LeaderboardDialog", parent, {0, 0}, {820, 660});
  UiBuilder::DressPanel(root, {1.0f, 0.62f, 0.22f, 0.45f});
  root->transform()->setLocalScale({0, 0, 1});
  auto* d = root->AddComponent<LeaderboardDialog>();
  Transform* t = root->transform();

  GameObject* title = UiBuilder::Rect("Title", t, {0, 1}, {1, 1}, {0.5f, 1}, {0, -22}, {-160, 46});
  UiBuilder::AddText(title, "LEADERBOARDS", 34, UiStyle::kText, TextAlignH::Center, TextAlignV::Middle, true);
  Button* close = UiBuilder::IconButton("ButtonClose", t, {1, 1}, {-14, -14}, 52, UiIcons::Close(), UiStyle::kText);
  close->onClick.AddListener([d] { d->OnButtonCloseTouched(); });

  // The label order must match the Board values, 0 for the score and 1 for the level, because
  // SetBoard casts the enum to a segment index.
  d->_boardControl = UiFactory::CreateSegmentedControl(t, {"Best score", "Best level"}, {440, 50}, "Boards");
  UiBuilder::RT(d->_boardControl->gameObject())->anchoredPosition = {0, 222};
  d->_boardControl->onValueChanged.AddListener([d](int index) {
    AudioManager::playSound(SoundType::CLICK);
    d->SetBoard(index == 0 ? Board::BestScore : Board::BestLevel);
  });

  auto header = [t](const std::string& name, const std::string& text, float x, float w, TextAlignH h) {
    GameObject* o = UiBuilder::Centered(name, t, {x, 178}, {w, 28});
    return UiBuilder::AddText(o, text, 19, UiStyle::kTextDim, h, TextAlignV::Middle, true);
  };
  // The x positions and widths repeat those of the row cells below; change them together or the
  // titles no longer stand over their columns.
  header("HeaderRank", "RANK", -290, 110, TextAlignH::Left);
  header("HeaderName", "PLAYER", -60, 330, TextAlignH::Left);
  d->_valueHeader = header("HeaderValue", "SCORE", 240, 200, TextAlignH::Right);

  for (int i = 0; i < kTopCount; ++i) {
    Row& row = d->_rows[static_cast<size_t>(i)];
    // Row centres go down from 148 in steps of 36, so the tenth lies at 148 - 9 * 36 = -176, above
    // the separator at -230. A height of 34 leaves a gap of 2 between rows.
    row.object =
        UiBuilder::Centered("Row" + std::to_string(i + 1), t, {0, kListTop - i * kRowHeight}, {700, kRowHeight - 2});
    row.highlight = UiBuilder::AddFill(row.object, {1, 1, 1, 0.04f});
    UiStyle::MakeRounded(row.highlight, {1, 1, 1, 0.04f});
    auto cell = [&](const std::string& name, float x, float w, TextAlignH h, bool bold) {
      GameObject* o = UiBuilder::Centered(name, row.object->transform(), {x, 0}, {w, kRowHeight - 4});
      Text* tx = UiBuilder::AddText(o, "", 22, UiStyle::kText, h, TextAlignV::Middle, bold);
      // A long player name must stay on one line, as the row has no room for a second.
      tx->wrap = false;
      return tx;
    };
    row.rank = cell("Rank", -290, 110, TextAlignH::Left, true);
    row.name = cell("Name", -60, 330, TextAlignH::Left, false);
    row.value = cell("Value", 240, 200, TextAlignH::Right, true);
    row.object->SetActive(false);
  }

  // Lies over the area of the rows. The two do not collide, because Refresh gives it text only
  // while there are no entries.
  GameObject* status = UiBuilder::Centered("Status", t, {0, 0}, {640, 80});
  d->_statusText = UiBuilder::AddText(status, "", 24, UiStyle::kTextDim, TextAlignH::Center, TextAlignV::Middle);

  GameObject* line = UiBuilder::Centered("Separator", t, {0, -230}, {720, 2});
  UiBuilder::AddFill(line, UiStyle::kBorder);
  GameObject* own = UiBuilder::Centered("Own", t, {0, -270}, {720, 48});
  d->_ownText = UiBuilder::AddText(own, "", 26, UiStyle::kAccentWarm, TextAlignH::Center, TextAlignV::Middle, true);
  return root;
}

}  // namespace umb
