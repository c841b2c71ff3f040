#pragma once
#include <functional>
#include <vector>

#include "level/tile_item_data.h"
#include "platform/engine/component.h"

namespace umb {

class PageView;
class TileItemObject;

/// The palette: one tab of items at a time, five to a page, in a paged view that snaps to whole pages.
class TilePageView : public Component {
 public:
  static constexpr int kItemsPerPage = 5;
  PageView* _pageView = nullptr;

  void SetItemList(const std::vector<TileItemData>& items);
  void OnItemSelected(std::function<void(TileItemObject*)> callback) { _itemCallback = std::move(callback); }
  void OnTouchItem(TileItemObject* button);
  const std::vector<Ref<TileItemObject>>& ActiveItems() const { return _activeItems; }

 private:
  std::function<void(TileItemObject*)> _itemCallback;
  std::vector<Ref<TileItemObject>> _activeItems;
};

}  // namespace umb
