/*
 * Assembles the level editor's scene in code and registers it under its scene name.
 * BuildEditorScene first makes the world side, then the tool components on one object, then the
 * canvas, whose builder functions create the controls and store pointers to them in the
 * components. Presses run through listeners that capture raw pointers, so the captured objects
 * must live as long as the controls. Order matters: a builder needs the components passed to it,
 * and the final pass over the canvas must follow the last control.
 */
#include "editor/screens/editor_scene.h"

#include <functional>
#include <iterator>
#include <string>

#include "core/game_config.h"
#include "editor/core/editor_look.h"
#include "editor/core/editor_manager.h"
#include "editor/core/object_select_comp.h"
#include "editor/core/scale_edit_comp.h"
#include "editor/palette/tile_page_view.h"
#include "editor/panels/auto_rotate_property.h"
#include "editor/panels/check_point_property.h"
#include "editor/panels/move_config_property.h"
#include "editor/panels/move_dot_property.h"
#include "editor/panels/move_property.h"
#include "editor/panels/position_property.h"
#include "editor/panels/scale_object_property.h"
#include "editor/panels/spike_trap_property.h"
#include "editor/panels/tool_property.h"
#include "editor/panels/trigger_property.h"
#include "editor/screens/editor_option_dialog.h"
#include "editor/screens/level_editor.h"
#include "editor/screens/levels_scenes.h"
#include "editor/tools/editor_draw_comp.h"
#include "editor/tools/cell_overlay.h"
#include "editor/tools/editor_move_comp.h"
#include "editor/tools/editor_region_comp.h"
#include "editor/tools/editor_select_comp.h"
#include "editor/tools/editor_shortcuts.h"
#include "editor/tools/editor_zoom_comp.h"
#include "editor/tools/map_grid_sprite.h"
#include "editor/tools/tile_editor_controller.h"
#include "editor/tools/zoom_button.h"
#include "editor/touch/touch_manager.h"
#include "editor/touch/touch_object.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scenes.h"
#include "platform/render/camera.h"
#include "platform/render/light2d.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/procedural_textures.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/content_size_fitter.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/linear_layout_group.h"
#include "platform/ui/page_view.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/segmented_control.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/ui_style.h"
#include "ui/dialogs/ui_builder.h"
#include "ui/dialogs/ui_icons.h"

namespace umb {

namespace {

// Shorthand for the RectTransform beside a component. Callers use the result directly, so pass
// only components of interface objects, which have one.
RectTransform* RT(Component* c) { return c->GetComponent<RectTransform>(); }

// --- The world side: camera, the level's manager, grid, selection frame, scale box, long-press effect -------

struct World {
  // Both pointers lead to objects made by BuildWorld; the struct owns nothing and only passes them
  // on to the later steps.
  Camera* camera = nullptr;
  EditorManager* manager = nullptr;
};

World BuildWorld() {
  World w;
  GameObject* cam = GameObject::Create("Main Camera");
  cam->setTag("MainCamera");
  cam->transform()->setPosition({0, 0, -10});
  w.camera = cam->AddComponent<Camera>();
  w.camera->orthographicSize = 4;
  w.camera->backgroundColor = {0.03f, 0.04f, 0.08f, 1};
  // Darkness is a static setting, not part of an object built here, so the scene sets it each time
  // it is built.
  Lighting::setDarknessEnabled(false);

  GameObject* root = GameObject::Create("EditorManager");
  root->AddComponent<TouchManager>();
  w.manager = root->AddComponent<EditorManager>();
  w.manager->_objectIcons = {{ObjectType::Light, "Editor/LightIcon"}};

  GameObject* grid = GameObject::Create("MapGrid", root->transform());
  auto* gridLines = grid->AddComponent<MapGridSprite>();
  gridLines->_camTransform = cam->transform();
  gridLines->setSortingLayerName("Background");
  // A low order puts the grid lines behind whatever else on the Background layer has a higher one.
  gridLines->setSortingOrder(-50);
  w.manager->_grid = grid;

  GameObject* frame = GameObject::Create("SelectFrame", root->transform());
  auto* select = frame->AddComponent<ObjectSelectComp>();
  select->_selectSprite = frame->AddComponent<LineRenderer>();
  select->_selectSprite->color = UiStyle::kSelection;
  select->_selectSprite->width = 0.04f;
  select->_selectSprite->setSortingLayerName("Foreground");
  // Nothing is selected in a new scene, so the frame starts inactive; the manager reaches it
  // through the pointer stored below.
  frame->SetActive(false);
  w.manager->_objectSelectComp = select;

  GameObject* box = GameObject::Create("ScaleBox", root->transform());
  auto* scale = box->AddComponent<ScaleEditComp>();
  scale->_rect = box->AddComponent<LineRenderer>();
  scale->_rect->color = {0.4f, 0.95f, 1.0f, 0.9f};
  scale->_rect->width = 0.03f;
  scale->_rect->setSortingLayerName("Foreground");
  using H = ScaleHandlerObject::HandlerType;
  // A handle's side comes from its index, so this is also the order of _handlers: 0 is Left, 1
  // Top, 2 Right and 3 Bottom.
  const H slots[4] = {H::Left, H::Top, H::Right, H::Bottom};
  for (int i = 0; i < 4; ++i) {
    GameObject* h = GameObject::Create("ScaleHandle" + std::to_string(i), box->transform());
    // The sprite below is 1 by 1 in local units, so this scale makes the disc 0.22 across,
    // measured in the box's space.
    h->transform()->setLocalScale({0.22f, 0.22f, 1});
    auto* sprite = h->AddComponent<SpriteRenderer>();
    sprite->setSprite(ProceduralTextures::GetSprite("disc"));
    sprite->setColor({0.4f, 0.95f, 1.0f, 1});
    sprite->setSize({1, 1});
    sprite->setSortingLayerName("Foreground");
    sprite->setSortingOrder(60);
    auto* handle = h->AddComponent<ScaleHandlerObject>();
    handle->_type = slots[i];
    handle->SetUseSpriteSize(true);
    scale->_handlers[static_cast<std::size_t>(i)] = handle;
  }
  // Binding comes after the loop because all four slots of _handlers have to be filled first.
  scale->BindHandlers();
  box->SetActive(false);
  w.manager->_objectScaleComp = scale;

  GameObject* effect = GameObject::Create("HoldingEffect", root->transform());
  auto* p = effect->AddComponent<ParticleSystem>();
  // The effect neither starts by itself nor loops. With a steady rate of 0, its particles come
  // just from the burst of 16 at the start of a play.
  p->playOnAwake = false;
  p->looping = false;
  p->duration = 0.5f;
  p->rateOverTime = 0;
  p->bursts = {{0, 16}};
  p->startLifetime = {0.3f, 0.5f};
  p->startSpeed = {0.8f, 1.6f};
  p->startSize = {0.05f, 0.1f};
  p->shapeSpread = 360;
  p->startColor = {0.4f, 0.95f, 1.0f, 0.9f};
  // A fixed seed makes the random speeds, sizes and directions repeatable.
  p->randomSeed = 31;
  w.manager->_holdingEffect = p;
  return w;
}

// --- The interface ------------------------------------------------------------------------------------------

Button* TopButton(Transform* bar, const std::string& name, const std::string& caption, Vec2 anchor, float x,
                  float width, Rgba accent, const UiSprite* icon = nullptr) {
  Button* b = EditorLook::GlassButton(bar, name, caption, {0, 0}, {width, 54}, accent, icon, 20);
  RectTransform* rt = RT(b);
  // Both anchors are set to one point, so x is an offset from it: {0, 0.5} counts from the bar's
  // left edge and {1, 0.5} from its right edge, where x has to be negative to stay inside the bar,
  // as with -196 for SAVE.
  rt->anchorMin = rt->anchorMax = anchor;
  rt->anchoredPosition = {x, 0};
  return b;
}

void BuildTopBar(Transform* canvas, LevelEditor* screen, EditorShortcuts* keys) {
  // The anchors span the canvas's full width along its top edge, so a size of 0 in x adds nothing
  // to that width, while 72 is the bar's real height.
  GameObject* bar = UiBuilder::Rect("TopBar", canvas, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 72});
  UiStyle::MakeRounded(UiBuilder::AddFill(bar, {0.03f, 0.05f, 0.09f, 0.88f}, true), {0.03f, 0.05f, 0.09f, 0.88f});
  Transform* t = bar->transform();
  Button* settings = UiBuilder::IconButton("SettingsButton", t, {0, 0.5f}, {40, 0}, 54, UiIcons::Grid(), UiStyle::kText);
  settings->onClick.AddListener([screen] { screen->OnButtonSettingTouched(); });

  SegmentedControl* tools =
      UiFactory::CreateSegmentedControl(t, {"DRAW", "ERASE", "SELECT", "REGION"}, {380, 50}, "ToolSegment");
  RectTransform* rt = RT(tools);
  rt->anchorMin = rt->anchorMax = {0, 0.5f};
  rt->anchoredPosition = {275, 0};
  tools->onValueChanged.AddListener([screen](int i) { screen->OnToolSegmentSelected(i); });
  screen->_toolSegment = tools;

  screen->_btnUndo = TopButton(t, "UndoButton", "UNDO", {0, 0.5f}, 526, 92, EditorLook::kViolet);
  screen->_btnUndo->onClick.AddListener([screen] { screen->OnButtonUndoTouched(); });
  screen->_btnRedo = TopButton(t, "RedoButton", "REDO", {0, 0.5f}, 622, 92, EditorLook::kViolet);
  screen->_btnRedo->onClick.AddListener([screen] { screen->OnButtonRedoTouched(); });
  Button* save = TopButton(t, "SaveButton", "SAVE", {1, 0.5f}, -196, 112, EditorLook::kCyan);
  save->onClick.AddListener([screen] { screen->OnButtonSaveTouched(); });
  Button* play = TopButton(t, "PlayButton", "PLAY", {1, 0.5f}, -70, 120, EditorLook::kGreen, &UiIcons::Play());
  play->onClick.AddListener([screen] { screen->OnButtonTouchPlay(); });

  // The shortcut selects the segment instead of calling the screen itself, so the bar also shows
  // the tool chosen by key.
  keys->onChooseTool = [tools](int i) { tools->SetSelectedIndex(i, true); };
  // The undo, redo and settings keys call the same screen methods as the buttons, so a change to
  // one of those methods covers both.
  keys->onUndo = [screen] { screen->OnButtonUndoTouched(); };
  keys->onRedo = [screen] { screen->OnButtonRedoTouched(); };
  keys->onSettings = [screen] { screen->OnButtonSettingTouched(); };
}

GameObject* BuildPalette(Transform* canvas, LevelEditor* screen, EditorDrawComp* draw) {
  GameObject* panel = UiBuilder::Rect("PalettePanel", canvas, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 196});
  UiStyle::MakeRounded(UiBuilder::AddFill(panel, {0.03f, 0.05f, 0.09f, 0.9f}, true), {0.03f, 0.05f, 0.09f, 0.9f});
  Transform* t = panel->transform();
  SegmentedControl* tabs = UiFactory::CreateSegmentedControl(
      t, {"BG", "DECOR", "WALL", "CHECK", "ENEMY", "OBJECT", "HIDE"}, {640, 44}, "PaletteTabs");
  tabs->fontSize = 17;
  RectTransform* rt = RT(tabs);
  rt->anchorMin = rt->anchorMax = {0.5f, 1};
  rt->anchoredPosition = {-84, -30};
  screen->_tabController = tabs;

  GameObject* area = UiBuilder::Rect("PageArea", t, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {-84, 8}, {620, 128});
  PageView* pager = UiFactory::CreatePageView(area->transform(), {620, 128}, "PaletteView");
  auto* view = area->AddComponent<TilePageView>();
  view->_pageView = pager;
  screen->_pageView = view;
  // The HIDE tab switches off the page area only. The tabs sit outside it and stay in reach, so
  // another tab can bring the tiles back. The area's state is set before the screen handles the
  // tab, so a tab with tiles finds its area active.
  tabs->onValueChanged.AddListener([screen, area](int i) {
    area->SetActive(i != static_cast<int>(LevelEditor::TabType::Hide));
    screen->OnTabSelected(i);
  });

  GameObject* orient = UiBuilder::Rect("TileProperty", t, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {320, 24}, {150, 150});
  // These buttons sit on the palette but act on the draw tool, so the draw component gets the
  // panel here and the four buttons below.
  draw->_tileProperty = orient;
  struct Btn {
    const char* name;
    const char* caption;
    Vec2 pos;
  };
  const Btn btns[4] = {{"FlipXButton", "FLIP X", {-38, 36}},
                       {"FlipYButton", "FLIP Y", {38, 36}},
                       {"RotateLeftButton", "\xE2\x86\xBA", {-38, -24}},
                       {"RotateRightButton", "\xE2\x86\xBB", {38, -24}}};
  // Indexes follow btns: 0 and 1 flip, 2 turns left and 3 turns right. The assignments and
  // listeners below rely on that order, so reorder them together.
  Button* made[4];
  for (int i = 0; i < 4; ++i) {
    made[i] = UiBuilder::TextButton(btns[i].name, orient->transform(), btns[i].pos, {70, 52}, btns[i].caption,
                                    EditorLook::kViolet, i < 2 ? 15 : 26);
    made[i]->navigable = false;
  }
  draw->_btnFlipX = made[0];
  draw->_btnFlipY = made[1];
  draw->_btnRotateLeft = made[2];
  draw->_btnRotateRight = made[3];
  made[0]->onClick.AddListener([draw] { draw->OnButtonFlipXTouched(); });
  made[1]->onClick.AddListener([draw] { draw->OnButtonFlipYTouched(); });
  made[2]->onClick.AddListener([draw] { draw->OnButtonRotateLeftTouched(); });
  made[3]->onClick.AddListener([draw] { draw->OnButtonRotateRightTouched(); });
  // Starts hidden; the draw component can reach it through _tileProperty.
  orient->SetActive(false);
  return panel;
}

// The select component goes on `host`, beside the other tools, while its controls go on the
// canvas. `dotParent` is only handed on to MoveProperty; in this scene it is the manager's
// transform, so it belongs to the world and not to the interface.
EditorSelectComp* BuildSidePanel(Transform* canvas, GameObject* host, Transform* dotParent) {
  auto* select = host->AddComponent<EditorSelectComp>();
  // The anchors cover the canvas's full height; -96 takes 96 off it and -40 shifts the rest down.
  // The panel therefore begins 48 + 40 = 88 below the top, clear of the 72 high top bar, and ends
  // 48 - 40 = 8 above the bottom. The width is a fixed 304.
  GameObject* side = UiBuilder::Rect("RightMenu", canvas, {1, 0}, {1, 1}, {1, 0.5f}, {-8, -40}, {304, -96});
  UiBuilder::DressPanel(side, {0.20f, 0.82f, 1.0f, 0.35f});
  select->_rightMenu = side;
  ScrollRect* scroll = UiFactory::CreateScrollView(side->transform(), {296, 560}, "SideScroll");
  RectTransform* srt = RT(scroll);
  // From here the view stretches with the panel, so sizeDelta means 8 narrower and 12 shorter than
  // the panel, and the size passed at creation no longer counts.
  srt->anchorMin = {0, 0};
  srt->anchorMax = {1, 1};
  srt->sizeDelta = {-8, -12};
  Transform* column = scroll->content->transform();
  auto* layout = scroll->content->gameObject()->AddComponent<VerticalLayoutGroup>();
  layout->spacing = 8;
  layout->padding = {6, 6, 8, 8};
  layout->childAlignment = TextAnchor::UpperCenter;
  // The fitter gives the content the height that its sections ask for, so the scrolling range
  // follows the sections on show.
  auto* fit = scroll->content->gameObject()->AddComponent<ContentSizeFitter>();
  fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;

  GameObject* head = UiBuilder::Centered("Header", column, {0, 0}, {284, 56});
  // The header has no layout group of its own to work out a size, so this element tells the column
  // how much room to give it.
  auto* le = head->AddComponent<LayoutElement>();
  le->preferredHeight = 56;
  le->preferredWidth = 284;
  GameObject* title = UiBuilder::Centered("Title", head->transform(), {-46, 0}, {188, 44});
  select->_nameText = UiBuilder::AddText(title, "", 21, UiStyle::kText, TextAlignH::Left, TextAlignV::Middle, true);
  select->_btnDeleteObject = UiBuilder::TextButton("DeleteButton", head->transform(), {98, 0}, {84, 42}, "DELETE",
                                                   UiStyle::kAccentBad, 16);
  select->_btnDeleteObject->onClick.AddListener([select] { select->OnButtonDeleteTouched(); });

  // The vertical layout stacks the sections in the order they are built, so moving one of these
  // lines moves its section in the panel.
  select->_properties.push_back(ToolProperty::Build(column));
  select->_properties.push_back(PositionProperty::Build(column));
  select->_properties.push_back(ScaleObjectProperty::Build(column));
  select->_properties.push_back(AutoRotateProperty::Build(column));
  select->_properties.push_back(CheckPointProperty::Build(column));
  select->_properties.push_back(SpikeTrapProperty::Build(column));
  select->_properties.push_back(TriggerProperty::Build(column));
  MoveConfigProperty* moveConfig = MoveConfigProperty::Build(column);
  // MoveProperty is reached through _moveProp and is not put in _properties. The loop below
  // therefore misses it, and it has to be hidden on its own.
  moveConfig->_moveProp = MoveProperty::Build(column, dotParent);
  moveConfig->_moveProp->gameObject()->SetActive(false);
  select->_properties.push_back(moveConfig);
  select->_properties.push_back(MoveDotProperty::Build(column));
  // Every listed section starts hidden, as a new scene has no selection to show.
  for (BaseObjectProperty* p : select->_properties) p->gameObject()->SetActive(false);
  return select;
}

// The draw tool's shapes: a column at the left edge, above the zoom buttons.
GameObject* BuildShapes(Transform* canvas, EditorDrawComp* draw) {
  GameObject* column = UiBuilder::Rect("ShapePanel", canvas, {0, 0}, {0, 0}, {0.5f, 0}, {48, 336}, {88, 292});
  UiStyle::MakeRounded(UiBuilder::AddFill(column, UiStyle::kPanel, true), UiStyle::kPanel);
  const char* captions[] = {"PEN", "LINE", "RECT", "FRAME", "FILL"};
  for (int i = 0; i < 5; ++i) {
    // Steps of 58 for buttons 52 high leave gaps of 6. The centres run from 116 down to 116 - 58 *
    // 4 = -116, so the five are even about the column's middle.
    GameObject* seg = UiBuilder::Centered(std::string("Shape") + captions[i], column->transform(),
                                          {0, 116 - 58.0f * i}, {80, 52});
    auto* img = seg->AddComponent<Image>();
    UiStyle::MakeRounded(img, UiStyle::kPanelRaised);
    auto* button = seg->AddComponent<Button>();
    button->targetGraphic = img;
    GameObject* label = UiBuilder::Stretched("Label", seg->transform());
    UiBuilder::AddText(label, captions[i], 15, UiStyle::kText, TextAlignH::Center, TextAlignV::Middle, true);
    // The index is cast straight to a Shape, so the captions have to stay in the order of that
    // enum; a new shape needs a caption in the same place and a larger loop bound.
    auto shape = static_cast<EditorDrawComp::Shape>(i);
    button->onClick.AddListener([draw, shape] { draw->SetShape(shape); });
    draw->_shapeButtons.push_back(button);
  }
  // Chosen after the loop, so that _shapeButtons is already complete when the first shape is set.
  draw->SetShape(EditorDrawComp::Shape::Pen);
  return column;
}

// The region tool's buttons: a bar along the bottom, where the palette is in the draw tool.
void BuildRegionPanel(Transform* canvas, EditorRegionComp* region) {
  GameObject* bar = UiBuilder::Rect("RegionPanel", canvas, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 84});
  UiStyle::MakeRounded(UiBuilder::AddFill(bar, {0.03f, 0.05f, 0.09f, 0.9f}, true), {0.03f, 0.05f, 0.09f, 0.9f});
  struct Entry {
    const char* name;
    const char* caption;
    // Address of the region component's own pointer for this button, which lets one loop fill nine
    // differently named members.
    Button** slot;
    std::function<void()> act;
    Rgba accent;
  };
  Entry entries[] = {
      {"RegionCopy", "COPY", &region->_btnCopy, [region] { region->Copy(); }, EditorLook::kCyan},
      {"RegionCut", "CUT", &region->_btnCut, [region] { region->Cut(); }, EditorLook::kCyan},
      {"RegionPaste", "PASTE", &region->_btnPaste, [region] { region->Paste(); }, EditorLook::kCyan},
      {"RegionDuplicate", "DUPLICATE", &region->_btnDuplicate, [region] { region->Duplicate(); }, EditorLook::kCyan},
      {"RegionDelete", "DELETE", &region->_btnDelete, [region] { region->Delete(); }, UiStyle::kAccentBad},
      {"RegionFlipX", "FLIP X", &region->_btnFlipX, [region] { region->Flip(true); }, EditorLook::kViolet},
      {"RegionFlipY", "FLIP Y", &region->_btnFlipY, [region] { region->Flip(false); }, EditorLook::kViolet},
      {"RegionTurnLeft", "\xE2\x86\xBA TURN", &region->_btnTurnLeft, [region] { region->Turn(false); },
       EditorLook::kViolet},
      {"RegionTurnRight", "\xE2\x86\xBB TURN", &region->_btnTurnRight, [region] { region->Turn(true); },
       EditorLook::kViolet},
  };
  const int n = static_cast<int>(std::size(entries));
  for (int i = 0; i < n; ++i) {
    // Offsets are taken from the middle of the row: with n = 9 they run from (0 - 4) * 104 = -416
    // to 416, and the fifth button sits at 0. Dividing by 2.0f keeps the half step that an even
    // count would need.
    Button* b = UiBuilder::TextButton(entries[i].name, bar->transform(), {(i - (n - 1) / 2.0f) * 104, 0}, {100, 54},
                                      entries[i].caption, entries[i].accent, 13);
    RectTransform* brt = RT(b);
    brt->anchorMin = brt->anchorMax = {0.5f, 0.5f};
    *entries[i].slot = b;
    b->onClick.AddListener(entries[i].act);
  }
  region->_panel = bar;
  // Hidden only after the buttons are in place; the region component holds the bar in _panel.
  bar->SetActive(false);
}

// Makes an unlit cell overlay in the world, not on the canvas, so it lines up with the level's
// cells. A higher order is drawn on top: the shape preview uses 70 and the region overlay 71, both
// above the scale handles at 60.
CellOverlay* WorldOverlay(const std::string& name, Transform* parent, int order) {
  GameObject* go = GameObject::Create(name, parent);
  auto* overlay = go->AddComponent<CellOverlay>();
  overlay->setSortingLayerName("Foreground");
  overlay->setSortingOrder(order);
  overlay->setLit(false);
  return overlay;
}

void BuildZoom(Transform* canvas, TileEditorController* controller) {
  struct Z {
    const char* name;
    const UiSprite* icon;
    float y;
    bool in;
  };
  const Z zs[2] = {{"ZoomInButton", &UiIcons::Plus(), 290, true}, {"ZoomOutButton", &UiIcons::Minus(), 226, false}};
  for (const Z& z : zs) {
    Button* b = UiBuilder::IconButton(z.name, canvas, {0, 0}, {44, z.y}, 56, *z.icon, UiStyle::kText);
    // Zooming hangs on this component's hold event, not on the button's onClick.
    auto* hold = b->gameObject()->AddComponent<ZoomButton>();
    // Copied into a local so the listener can capture it by value; the array is gone once this
    // function returns, and a reference into it would dangle.
    bool in = z.in;
    hold->_holdEvent.AddListener([controller, in] {
      if (in)
        controller->OnButtonZoomInTouched();
      else
        controller->OnButtonZoomOutTouched();
    });
  }
}

void BuildEditorScene() {
  World w = BuildWorld();
  GameObject* tools = GameObject::Create("TileEditorController");
  // The tools share this one object, and the controller gets a pointer to each of them as it is
  // added or built.
  auto* controller = tools->AddComponent<TileEditorController>();
  controller->_drawComp = tools->AddComponent<EditorDrawComp>();
  controller->_eraseComp = tools->AddComponent<EditorEraseComp>();
  controller->_moveComp = tools->AddComponent<EditorMoveComp>();
  controller->_moveComp->_cameraTransform = w.camera->transform();
  controller->_zoomComp = tools->AddComponent<EditorZoomComp>();
  controller->_zoomComp->_camera = w.camera;
  controller->_zoomComp->_zoomStep = 2.0f;
  auto* keys = tools->AddComponent<EditorShortcuts>();
  keys->_zoomComp = controller->_zoomComp;

  GameObject* canvas = EditorLook::Canvas("EditorCanvas", 10);
  auto* screen = canvas->AddComponent<LevelEditor>();
  screen->_controller = controller;
  // The shortcuts component has to exist by now, because this call fills in its callbacks along
  // with the buttons.
  BuildTopBar(canvas->transform(), screen, keys);
  controller->_bottomPanel = BuildPalette(canvas->transform(), screen, controller->_drawComp);
  controller->_selectComp = BuildSidePanel(canvas->transform(), tools, w.manager->transform());
  // Set only here because the select component doesn't exist until BuildSidePanel returns.
  keys->_selectComp = controller->_selectComp;
  controller->_drawComp->_preview = WorldOverlay("ShapePreview", w.manager->transform(), 70);
  controller->_shapePanel = BuildShapes(canvas->transform(), controller->_drawComp);
  // Added before its panel is built, since BuildRegionPanel stores the addresses of this
  // component's button members and writes through them.
  controller->_regionComp = tools->AddComponent<EditorRegionComp>();
  controller->_regionComp->_overlay = WorldOverlay("RegionOverlay", w.manager->transform(), 71);
  BuildRegionPanel(canvas->transform(), controller->_regionComp);
  keys->_regionComp = controller->_regionComp;
  // A plain local pointer lets the pick callback capture just the draw component by value, as the
  // lambda outlives this function.
  EditorDrawComp* draw = controller->_drawComp;
  keys->onPick = [draw](Vec3 world) { draw->PickAt(world); };
  BuildZoom(canvas->transform(), controller);
  // Arrow keys move the selection here, so they must not also walk the buttons.
  for (Selectable* s : canvas->GetComponentsInChildren<Selectable>(true)) s->navigable = false;
}

}  // namespace

void RegisterEditorScenes() {
  // Hands over the builder function itself; the scene is not built by this line.
  Scenes::Register(std::string(GameConfig::SCENE_EDIT_LEVEL), BuildEditorScene);
  RegisterLevelListScenes();
}

}  // namespace umb
