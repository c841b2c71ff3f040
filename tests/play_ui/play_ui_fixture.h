#pragma once
#include <string>
#include <vector>

#include "platform/input/input_script.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "core/time_helper.h"
#include "play/play_fixture.h"
#include "play/play_interfaces.h"
#include "play/ui/game_ui_controller.h"
#include "play/ui/level_interface.h"
#include "play/ui/pause_menu_controller.h"
#include "play/ui/pause_ui_controller.h"
#include "play/ui/play_purchases.h"
#include "play/ui/win_level_dialog.h"
#include "ui/dialogs/confirm_dialog.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/dialogs/dialog_flow_services.h"
#include "ui/dialogs/dialog_templates.h"

namespace umb::test {

/// Stands in for the document builder of editor and shared levels: whatever the document, it builds the
/// flat test level (floor, walls, start, and a goal 3 units ahead).
class FlatDocumentBuilder : public Component, public IMapDataLoader {
 public:
  bool LoadMap(const std::string& document) override {
    if (document.empty()) return false;
    Transform* t = transform();
    GameObject* start = GameObject::Create("Start", t);
    start->transform()->setPosition({0, 0.4f, 0});
    start->AddComponent<StartPoint>();
    for (auto [c, s] : {std::pair<Vec2, Vec2>{{28, -0.32f}, {60, 0.64f}}, {{-2.32f, 2}, {0.64f, 5}}}) {
      GameObject* w = GameObject::Create("Wall", t);
      w->setLayer(PlayLayers::Wall);
      w->transform()->setPosition(c);
      w->AddComponent<BoxCollider2D>()->setSize(s);
    }
    Templates::Instantiate("Items/Goal", t)->transform()->setPosition(Vec2{3, 0.4f});
    return true;
  }
  BoundsBox GetLimitBounds() const override { return {{28, 1, 0}, {31, 4, 0}}; }
  std::vector<GameObject*> GetKeys() const override { return {}; }
  std::vector<GameObject*> GetDoors() const override { return {}; }
  std::vector<GameObject*> GetTeleports() const override { return {}; }
};

/// The play scene with the real in-level interface (selling through `purchases`, which connects nothing until a
/// test gives it a function), dialogs and interface events; scripted back key and touches on interface
/// elements through the event system's hit test. The scene flow's dialog needs and the trackers' win dialog are
/// met by the real dialogs.
class PlayUiFixture : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    Engine& e = Engine::Instance();
    if (!e.GetSystem<EventSystem>()) e.AddSystem(std::make_unique<EventSystem>());
    RegisterDialogTemplates();
    InstallLevelInterface(purchases);
    flow.rest = &_dialogs;
    // The trackers' win dialog is the real one, as the game wires it.
    play.winDialog = [](const PlayServices::WinInfo& w) {
      WinLevelDialog::ShowDialog(w.attemptCount, w.totalPlayTime, w.winTime, w.score, w.difficulty);
    };
    Templates::Register("Levels/World1/EditLevel", [](Transform* parent) {
      World::BuildScope scope;
      GameObject* o = GameObject::Create("EditLevel", parent);
      o->AddComponent<FlatDocumentBuilder>();
      return o;
    });
    for (const char* s : {"_00_MenuScene", "Level_zSelect", "OnlineLevelScene", "EditLevelSelection", "EditorScene1"})
      Scenes::Register(s, [] {});
  }
  void TearDown() override {
    PlayFixture::TearDown();
    InstallLevelInterface(PlayPurchases::None());  // the template must not keep this test's `purchases`
  }

  /// Loads the level of `type`: a built-in flat level 0 (pan skipped), or a document level.
  void Start(LevelPlayType type, int levelIndex = 0) {
    auto& data = GlobalDataManager::Instance();
    if (type == LevelPlayType::Normal) {
      RegisterLevel(levelIndex, FlatLevel());
      LoadLevel(levelIndex);
      SkipPan();
      Frames(1);
      return;
    }
    data.PlayType = type;
    data.CurrentMapData = "document";
    if (type == LevelPlayType::Online) {
      data.CurrentLevelId = "lvl42";
      data.CurrentLevelDiff = 2.0f;
    }
    UserDefault::setCurrentLevel(-100);
    ASSERT_TRUE(Scenes::LoadImmediate("Level_Scene"));
    Frames(3);
  }

  PauseMenuController* Menu() const { return PauseMenuController::Instance(); }
  GameUiController* Ui() const { return Menu()->GameUi(); }
  PauseUiController* Panel() const { return Menu()->pauseUi; }
  bool Shown(GameObject* o) const { return o && o->activeInHierarchy(); }
  bool Shown(Component* c) const { return c && c->gameObject()->activeInHierarchy(); }

  /// A touch pressed and released on the element's centre, found by the real hit test.
  void Tap(GameObject* element) {
    ASSERT_NE(element, nullptr);
    EventSystem::LayoutAll();
    auto r = element->GetComponent<RectTransform>()->ScreenBounds();
    Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
    EventSystem* es = Engine::Instance().GetSystem<EventSystem>();
    es->PointerDown(11, c);
    es->PointerUp(11, c);
    Frames(1);
  }
  void Tap(Component* c) { Tap(c ? c->gameObject() : nullptr); }
  /// The back key in the next frame.
  void PressBack() {
    _keys.AddBack(Time::frameCount() + 1);
    Engine::Instance().GetSystem<InputSystem>()->SetScript(_keys);
    Frames(1);
  }
  void PressKey(KeyCode key) {
    _keys.AddKey(Time::frameCount() + 1, key);
    Engine::Instance().GetSystem<InputSystem>()->SetScript(_keys);
    Frames(2);
  }
  /// Every object with this name, active or not.
  std::vector<GameObject*> FindAll(const std::string& name) const {
    std::vector<GameObject*> out;
    World::Instance().ForEachObject([&](GameObject* o) { if (o->name() == name) out.push_back(o); }, true);
    return out;
  }
  std::string TextOf(Text* t) const { return t ? t->text : "<none>"; }
  std::string TextOf(GameObject* o) const { return o ? TextOf(o->GetComponent<Text>()) : "<none>"; }
  ConfirmDialog* TopNotice() const {
    DialogManager* m = DialogManager::Instance();
    return m && m->Top() ? dynamic_cast<ConfirmDialog*>(m->Top()) : nullptr;
  }
  /// OK (or No) on the top notice once it has opened, then the close animation.
  void CloseNotice() {
    ConfirmDialog* d = TopNotice();
    ASSERT_NE(d, nullptr);
    Seconds(0.35f);
    Tap(Shown(d->_buttonOK) ? d->_buttonOK : d->_buttonNo);
    Seconds(0.4f);
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
  int PauseEvents(const std::string& button) const {
    int n = 0;
    for (auto& [name, p] : sink->events)
      n += name == "button" && p.value("button", std::string()) == button;
    return n;
  }

  FakePurchases purchases;

 private:
  DialogFlowServices _dialogs;
  InputScript _keys;
};

}  // namespace umb::test
