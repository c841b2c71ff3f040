/*
 * Lays out one list of palette items as pages of buttons and keeps at most one button selected.
 * SetItemList replaces the previous pages and buttons, and a touch on a button comes back through
 * OnTouchItem, which moves the mark and then tells the owner.
 */
#include "editor/palette/tile_page_view.h"

#include "editor/palette/tile_item_object.h"
#include "platform/engine/game_object.h"
#include "platform/ui/linear_layout_group.h"
#include "platform/ui/page_view.h"
#include "platform/ui/rect_transform.h"
#include "ui/dialogs/ui_builder.h"

namespace umb {

void TilePageView::SetItemList(const std::vector<TileItemData>& items) {
  if (!_pageView) return;
  _pageView->RemoveAllPages(true);
  _activeItems.clear();
  GameObject* page = nullptr;
  int onPage = 0;
  for (const TileItemData& item : items) {
    // A page is made only when an item needs one, so 10 items give two pages and no empty third.
    if (!page) {
      // Five buttons of 112 and four gaps of 10 fill the width of 600 exactly.
      page = UiBuilder::Centered("Page", _pageView->content->transform(), {0, 0}, {600, 120});
      auto* row = page->AddComponent<HorizontalLayoutGroup>();
      row->spacing = 10;
      row->childAlignment = TextAnchor::MiddleCenter;
      page->SetActive(true);
      _pageView->AddPage(page);
    }
    TileItemObject* button = TileItemObject::Build(page->transform());
    button->gameObject()->SetActive(true);
    button->SetData(item);
    button->OnTouchCallback([this](TileItemObject* b) { OnTouchItem(b); });
    _activeItems.push_back(button);
    if (++onPage == kItemsPerPage) {
      page = nullptr;
      onPage = 0;
    }
  }
  _pageView->GoToPage(0, false);
}

void TilePageView::OnTouchItem(TileItemObject* button) {
  // Clears every mark first; a null button therefore just deselects, and the callback still
  // receives it.
  for (TileItemObject* item : _activeItems)
    if (item) item->SetSelected(false);
  if (button) button->SetSelected(true);
  if (_itemCallback) _itemCallback(button);
}

}  // namespace umb
