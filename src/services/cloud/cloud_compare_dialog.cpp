/*
 * Builds and fills the table that compares the local and the cloud copy before one replaces the
 * other. BuildTemplate creates the widgets with empty values, ShowDialog makes a dialog from the
 * template path, and SetPeek writes the texts, finds the side to be replaced and marks its higher
 * values. Side 0 is this device and side 1 the cloud in every two-element array, and rows are
 * indexed by the Row enum. The query methods read back what SetPeek left in the widgets and in
 * _marked.
 */
#include "services/cloud/cloud_compare_dialog.h"

#include "core/common_utils.h"
#include "core/game_config.h"
#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_style.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/dialogs/ui_builder.h"
#include "ui/dialogs/ui_icons.h"
#include "services/cloud/user_cloud_helper.h"

namespace umb {

namespace {

constexpr float kLabelX = -245;
// Column centres 245 apart with a width of 235 leave a gap of 10. Rows sit at x 0 of the panel, so
// the same offsets place both the headers and the cells.
constexpr float kSideX[2] = {50, 295};
constexpr float kSideW = 235;
constexpr float kFirstRowY = 52;
constexpr float kRowStep = 40;
// In the order of Row, whose RowCount sizes the array; a new row needs its name at the same
// position.
const char* kRowNames[CloudCompareDialog::RowCount] = {"Levels done", "Best area", "Orbs", "Play time", "Own levels",
                                                       "Date"};
// Shown where a value is not known or the copy cannot be used.
const char* kDash = "\xE2\x80\x94";

std::string AreaTitle(int area) {
  // Checked before AREA_LIST is indexed: an area outside the list is shown as a number, so -1
  // gives "0".
  if (area < 0 || area >= GameConfig::MAX_AREA) return std::to_string(area + 1);
  return std::string(GameConfig::AREA_LIST[static_cast<std::size_t>(area)].Title);
}

std::string ValueText(const CloudCopySummary& s, CloudCompareDialog::Row row) {
  using R = CloudCompareDialog;
  // Handled before the Usable check, because the date row is where a missing or damaged copy is
  // explained; the other rows then show just the dash.
  if (row == R::Date) {
    if (!s.present) return "no copy yet";
    if (!s.problem.empty()) return "damaged";
    return s.stamp.empty() ? kDash : CloudCopySummary::DateText(s.stamp);
  }
  if (!s.Usable()) return kDash;
  switch (row) {
    case R::LevelsDone: return std::to_string(s.levelsDone) + " / " + std::to_string(UserData::kLevelCount);
    case R::BestArea: return AreaTitle(s.bestArea);
    case R::Orbs: return std::to_string(s.orbs);
    case R::PlayTime: return CommonUtils::GetTimeStringFromSeconds(s.playTime);
    // A negative count is shown as unknown, unlike 0, which is a real count.
    case R::OwnLevels: return s.ownLevels < 0 ? kDash : std::to_string(s.ownLevels);
    default: return {};
  }
}

// How far a copy got in a row, for marking what a replacement loses.
double Amount(const CloudCopySummary& s, CloudCompareDialog::Row row) {
  using R = CloudCompareDialog;
  // The numbers behind the texts of ValueText, where higher means further. Date falls to the
  // default, and SetPeek leaves it out of the comparison.
  switch (row) {
    case R::LevelsDone: return s.levelsDone;
    case R::BestArea: return s.bestArea;
    case R::Orbs: return s.orbs;
    // Whole seconds: 90.7 against 90.2 compares as 90 against 90 and is not marked as a loss.
    case R::PlayTime: return static_cast<long long>(s.playTime);
    case R::OwnLevels: return s.ownLevels;
    default: return 0;
  }
}

}  // namespace

CloudCompareDialog* CloudCompareDialog::ShowDialog(const CloudPeek& peek) {
  auto* d = DialogManager::GetOrCreate().CreateDialog<CloudCompareDialog>(kTemplatePath);
  if (!d) return nullptr;
  // Filled before Show, so the dialog does not come up with the template's empty texts.
  d->SetPeek(peek);
  d->Show();
  return d;
}

// Can be called again on the same dialog: marks, colours, row positions and the warning are set
// anew from the given peek.
void CloudCompareDialog::SetPeek(const CloudPeek& peek) {
  SetType(DialogType::Confirm);
  SetMessage(peek.isSave ? UserCloudHelper::kSaveConfirm : UserCloudHelper::kLoadConfirm);
  if (_titleText) _titleText->SetText(peek.isSave ? "SAVE TO CLOUD" : "LOAD FROM CLOUD");
  // A save overwrites the cloud (side 1), a load overwrites this device (side 0).
  const int replaced = peek.isSave ? 1 : 0;
  const CloudCopySummary* sides[2] = {&peek.local, &peek.cloud};
  // The own levels row is hidden when neither copy has a count for it.
  bool ownLevels = peek.local.ownLevels >= 0 || peek.cloud.ownLevels >= 0;
  bool anyMark = false;
  int shown = 0;
  for (int r = 0; r < RowCount; ++r) {
    Row row = static_cast<Row>(r);
    bool visible = row != OwnLevels || ownLevels;
    if (_rows[r]) {
      _rows[r]->SetActive(visible);
      // Rows close up over a hidden one; every other row is lit.
      if (visible) {
        // The position follows the count of visible rows, not r: with own levels hidden, Date
        // moves up from 52 - 5 * 40 = -148 to 52 - 4 * 40 = -108.
        UiBuilder::RT(_rows[r])->anchoredPosition = {0, kFirstRowY - shown * kRowStep};
        if (_rowFills[r]) _rowFills[r]->color = {1, 1, 1, shown % 2 == 0 ? 0.04f : 0.0f};
        ++shown;
      }
    }
    _marked[r] = {false, false};
    // A load adds the cloud's own levels to this device's: it loses none of them.
    bool counts = row != Date && (row != OwnLevels || peek.isSave);
    const CloudCopySummary& lost = *sides[replaced];
    const CloudCopySummary& kept = *sides[1 - replaced];
    // Both copies must be usable, and an equal value is no loss. With 150 orbs here and 120 in the
    // cloud, a load marks the 150; a save marks nothing in that row, since the 120 it overwrites
    // is lower.
    if (counts && lost.Usable() && kept.Usable() && Amount(lost, row) > Amount(kept, row)) {
      _marked[r][replaced] = true;
      anyMark = true;
    }
    for (int side = 0; side < 2; ++side) {
      Text* t = _values[r][side];
      if (!t) continue;
      t->SetText(ValueText(*sides[side], row));
      // A loss mark wins over the dim colour of the replaced side.
      t->color = _marked[r][side] ? UiStyle::kAccentWarm : (side == replaced ? UiStyle::kTextDim : UiStyle::kText);
    }
  }
  for (int side = 0; side < 2; ++side)
    if (_replacedBands[side]) _replacedBands[side]->SetActive(side == replaced);
  // The empty text clears a warning left by an earlier peek.
  if (_warningText) _warningText->SetText(anyMark ? kLossWarning : "");
}

std::array<std::string, 2> CloudCompareDialog::RowTexts(Row row) const {
  // A missing text part leaves its entry an empty string.
  std::array<std::string, 2> out;
  for (int side = 0; side < 2; ++side)
    if (Text* t = _values[row][side]) out[side] = t->text;
  return out;
}

bool CloudCompareDialog::IsMarked(Row row, int side) const { return _marked[row][side]; }

// Read from the shown text, so it is false when the template has no warning part, even if values
// are marked.
bool CloudCompareDialog::ShowsLossWarning() const { return _warningText && !_warningText->text.empty(); }

GameObject* CloudCompareDialog::BuildTemplate(Transform* parent) {
  GameObject* root = UiBuilder::Centered("CloudCompareDialog", parent, {0, 0}, {840, 590});
  UiBuilder::DressPanel(root, {0.20f, 0.82f, 1.0f, 0.55f});
  // Zero width and height keep the panel invisible until something scales it up.
  root->transform()->setLocalScale({0, 0, 1});
  auto* d = root->AddComponent<CloudCompareDialog>();
  Transform* t = root->transform();

  auto text = [t](const std::string& name, Vec2 pos, Vec2 size, const std::string& value, float fontSize, Rgba color,
                  TextAlignH h = TextAlignH::Center, bool bold = false) {
    GameObject* o = UiBuilder::Centered(name, t, pos, size);
    Text* tx = UiBuilder::AddText(o, value, fontSize, color, h, TextAlignV::Middle, bold);
    return tx;
  };
  // Title and message stay empty here because they depend on the peek; SetPeek fills them.
  d->_titleText = text("Title", {0, 248}, {700, 48}, "", 34, UiStyle::kText, TextAlignH::Center, true);
  d->_messageText = text("Message", {0, 186}, {760, 70}, "", 24, UiStyle::kText);
  d->_messageText->lineSpacing = 1.1f;

  const char* sideNames[2] = {"THIS DEVICE", "CLOUD"};
  // The band's height uses a literal 6 for the number of rows, so it has to change along with Row.
  for (int side = 0; side < 2; ++side) {
    // The replaced column stands on a faint amber band that carries its tag under the header.
    GameObject* band = UiBuilder::Centered(std::string("Band") + sideNames[side], t, {kSideX[side], -12},
                                           {kSideW + 12, 6 * kRowStep + 80});
    UiStyle::MakeRounded(UiBuilder::AddFill(band, {1.0f, 0.62f, 0.22f, 0.08f}), {1.0f, 0.62f, 0.22f, 0.08f});
    d->_replacedBands[side] = band;
    // A child of the band, so it appears and disappears with it. Its y of 102 from the band's -12
    // comes to 90 in the panel, between the header at 116 and the first row at 52.
    GameObject* tag = UiBuilder::Centered("Replaced", band->transform(), {0, 102}, {kSideW, 22});
    d->_replacedTags[side] = UiBuilder::AddText(tag, "will be replaced", 17, UiStyle::kAccentWarm, TextAlignH::Center,
                                                TextAlignV::Middle);
    d->_sideHeaders[side] = text(std::string("Header") + sideNames[side], {kSideX[side], 116}, {kSideW, 32},
                                 sideNames[side], 22, UiStyle::kAccent, TextAlignH::Center, true);
  }
  for (int r = 0; r < RowCount; ++r) {
    // The layout with no row hidden; SetPeek places the rows again for the copies it is given.
    float y = kFirstRowY - r * kRowStep;
    GameObject* row = UiBuilder::Centered(std::string("Row") + kRowNames[r], t, {0, y}, {780, kRowStep - 4});
    d->_rowFills[r] = UiBuilder::AddFill(row, {1, 1, 1, 0.04f});
    UiStyle::MakeRounded(d->_rowFills[r], {1, 1, 1, 0.04f});
    d->_rows[r] = row;
    auto cell = [row](const std::string& name, float x, float w, Rgba color, TextAlignH h, bool bold) {
      GameObject* o = UiBuilder::Centered(name, row->transform(), {x, 0}, {w, kRowStep - 6});
      Text* tx = UiBuilder::AddText(o, "", 22, color, h, TextAlignV::Middle, bold);
      // A second line at size 22 would not fit the cell's height of 40 - 6 = 34.
      tx->wrap = false;
      return tx;
    };
    cell("Label", kLabelX, 270, UiStyle::kTextDim, TextAlignH::Left, false)->SetText(kRowNames[r]);
    for (int side = 0; side < 2; ++side)
      d->_values[r][side] = cell(side ? "Cloud" : "Local", kSideX[side], kSideW, UiStyle::kText, TextAlignH::Center, true);
  }
  d->_warningText = text("Warning", {0, -200}, {760, 28}, "", 19, UiStyle::kAccentWarm);

  Button* no = UiBuilder::TextButton("ButtonNo", t, {-150, -250}, {240, 64}, "Cancel", ColorOf(ButtonColor::RED));
  Button* yes = UiBuilder::TextButton("ButtonYes", t, {150, -250}, {240, 64}, "Continue", ColorOf(ButtonColor::GREEN));
  Button* close = UiBuilder::IconButton("ButtonClose", t, {1, 1}, {-14, -14}, 52, UiIcons::Close(), UiStyle::kText);
  // The three handlers are inherited; this class adds no answer logic of its own.
  yes->onClick.AddListener([d] { d->OnButtonYesTouched(); });
  no->onClick.AddListener([d] { d->OnButtonNoTouched(); });
  close->onClick.AddListener([d] { d->OnButtonCloseTouched(); });
  d->_buttonYes = yes->gameObject();
  d->_buttonNo = no->gameObject();
  d->_buttonClose = close->gameObject();
  // The corner button is built and wired but starts switched off, which leaves Cancel and Continue
  // as the answers.
  d->SetButtonCloseEnabled(false);
  d->SetType(DialogType::Confirm);
  return root;
}

}  // namespace umb
