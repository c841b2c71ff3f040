#pragma once
#include <functional>
#include <vector>

#include "platform/engine/component.h"

namespace umb {

class GameObject;
class RectTransform;
class ScrollRect;

/// A vertical list of `itemCount` rows over a scroll view, for long lists: only the rows in view (plus one
/// on each side) exist; rows that scroll out are reused for rows that scroll in and bound to their new index.
class ListView : public Component {
 public:
  float itemHeight = 80;
  float spacing = 8;
  float padding = 8;
  /// Builds one empty row under `content` (called as rows are needed).
  std::function<GameObject*(RectTransform* content)> createItem;
  /// Fills a row with the data at `index`.
  std::function<void(GameObject* item, int index)> bindItem;

  void SetItemCount(int count);
  int itemCount() const { return _count; }
  /// Binds every visible row again (the data changed).
  void RefreshItems();
  void ScrollToIndex(int index);
  /// Rows that exist now (the pool), and the index each shows (-1 when idle).
  int pooledRowCount() const { return static_cast<int>(_rows.size()); }
  int IndexOfRow(GameObject* row) const;
  GameObject* RowForIndex(int index) const;

  ScrollRect* scrollRect() const;
  void LateUpdate() override;
  /// Places and binds rows for the current scroll position (also each frame).
  void UpdateRows();

 private:
  RectTransform* content() const;
  struct Row { GameObject* object; int index; };
  std::vector<Row> _rows;
  int _count = 0;
  bool _rebind = false;
};

}  // namespace umb
