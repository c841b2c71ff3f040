#pragma once
#include "level/tile_item_data.h"
#include "platform/engine/component.h"

namespace umb {

class SegmentedControl;
class TileEditorController;
class TileItemObject;
class TilePageView;
class Button;

/// The editor screen: palette tabs, the tool segment, undo and redo, save, settings and play.
class LevelEditor : public Component {
 public:
  enum class TabType { Background = 0, SubBackground = 1, Wall = 2, Checkpoint = 3, Enemy = 4, Objects = 5, Hide = 6 };

  TileEditorController* _controller = nullptr;
  SegmentedControl* _toolSegment = nullptr;
  SegmentedControl* _tabController = nullptr;
  TilePageView* _pageView = nullptr;
  Button* _btnUndo = nullptr;
  Button* _btnRedo = nullptr;

  TabType CurrentTab() const { return _currentTab; }
  void OnToolSegmentSelected(int toolIndex);
  void OnTabSelected(int tabIndex);
  void OnButtonSaveTouched();
  void OnButtonSettingTouched();
  void OnButtonTouchPlay();
  void OnButtonUndoTouched();
  void OnButtonRedoTouched();
  void OnItemSelected(TileItemObject* item);
  /// Takes up a picked item into the draw tool: its tab, its button and its orientation.
  void PickItem(const TileItemData& item, bool flipX, bool flipY, int rotation);
  /// Saves and starts test play; false (with the notice) without a start object.
  static bool SaveAndPlay();

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OfferRecovery();
  TabType _currentTab = TabType::Background;
};

}  // namespace umb
