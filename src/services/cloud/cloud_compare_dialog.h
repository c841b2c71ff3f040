#pragma once
#include <array>
#include <string>

#include "services/cloud/cloud_copy_summary.h"
#include "ui/dialogs/confirm_dialog.h"

namespace umb {

class Image;
class Text;

/// The confirmation before a cloud save or load replaces a copy: the question, and both copies side by side
/// (levels done, best area reached, orbs, total play time, own levels, the date of each), with what the
/// replacement would lose marked. "Continue" answers true.
class CloudCompareDialog : public ConfirmDialog {
 public:
  static constexpr const char* kTemplatePath = "Dialogs/CloudCompareDialog";
  static constexpr const char* kLossWarning = "The marked values are higher in the copy that will be replaced.";
  enum Row { LevelsDone, BestArea, Orbs, PlayTime, OwnLevels, Date, RowCount };

  /// Shown with the question of `peek.isSave`; null when the template is missing.
  static CloudCompareDialog* ShowDialog(const CloudPeek& peek);

  void SetPeek(const CloudPeek& peek);
  /// The texts shown in a row: {local, cloud}.
  std::array<std::string, 2> RowTexts(Row row) const;
  /// The value of `side` (0 local, 1 cloud) in `row` is marked as a loss.
  bool IsMarked(Row row, int side) const;
  bool ShowsLossWarning() const;

  // Parts of the template.
  Text* _titleText = nullptr;
  Text* _warningText = nullptr;
  std::array<Text*, 2> _sideHeaders{};
  std::array<Text*, 2> _replacedTags{};
  std::array<GameObject*, 2> _replacedBands{};
  std::array<GameObject*, RowCount> _rows{};
  std::array<Image*, RowCount> _rowFills{};
  std::array<std::array<Text*, 2>, RowCount> _values{};

  static GameObject* BuildTemplate(Transform* parent);

 private:
  std::array<std::array<bool, 2>, RowCount> _marked{};
};

}  // namespace umb
