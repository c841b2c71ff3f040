/*
 * Feeds touches, keys, hover and navigation to controls made by UiFactory, then checks their
 * state, their shown text and the events they raise. Typed text and keys go through the global
 * Input state and take effect when a frame runs, while navigation and hover call the event system
 * directly. Tap positions are measured from the canvas centre with y upwards, matching the
 * anchored positions given to the controls. Layout follows in a frame, so the tests run one
 * between building or opening something and relying on where it lies.
 */
#include "platform/engine/time.h"
#include "platform/ui/button.h"
#include "platform/ui/segmented_control.h"
#include "platform/ui/switch.h"
#include "platform/ui/drop_down.h"
#include "platform/ui/list_view.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/text_field.h"
#include "platform/ui/toggle.h"
#include "platform/ui/toggle_group.h"
#include "platform/ui/ui_factory.h"
#include "ui_test_fixture.h"

namespace umb {
namespace {

// Puts one field at the canvas centre and records the text of each change event and each
// end-of-edit event in order, so tests can check how often they fire as well as what they carry.
class TextFieldTest : public UiTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because root() is needed to create the field.
    UiTest::SetUp();
    field = UiFactory::CreateTextField(root(), "Name", {300, 50});
    field->onValueChanged.AddListener([this](const std::string& t) { changes.push_back(t); });
    field->onEndEdit.AddListener([this](const std::string& t) { ends.push_back(t); });
    Frame();
  }
  // Delivers the whole string within one input frame, so the field reports it as a single change.
  void Type(const std::string& s) {
    Input::BeginFrame();
    Input::AddText(s);
    Frame();
  }
  void Press(KeyCode k) {
    Input::BeginFrame();
    Input::KeyDown(k);
    Frame();
    // Released only after the frame, so the field sees the key go down; no frame runs here for the
    // release.
    Input::KeyUp(k);
  }
  TextField* field = nullptr;
  std::vector<std::string> changes, ends;
};

TEST_F(TextFieldTest, TouchEditsAndEnterEndsTheEdit) {
  Type("ignored");  // not focused yet
  EXPECT_EQ(field->text(), "");
  Tap(Screen({0, 0}));
  EXPECT_TRUE(field->isFocused());
  EXPECT_TRUE(Input::textInputActive());
  Type("Ab");
  Type("ç");
  Press(KeyCode::Backspace);  // removes the whole two-byte character
  Press(KeyCode::LeftArrow);
  // The caret stands between A and b after the arrow key, so the x goes in there and not at the
  // end.
  Type("x");
  EXPECT_EQ(field->text(), "Axb");
  // One entry per edit: the arrow key moves the caret without changing the text, so it adds none.
  EXPECT_EQ(changes, (std::vector<std::string>{"Ab", "Abç", "Ab", "Axb"}));
  EXPECT_TRUE(ends.empty());
  EXPECT_EQ(field->textComponent->text, "Axb");
  EXPECT_FALSE(field->placeholder->enabled());

  Press(KeyCode::Return);
  EXPECT_FALSE(field->isFocused());
  EXPECT_FALSE(Input::textInputActive());
  EXPECT_EQ(ends, std::vector<std::string>{"Axb"});
  Type("more");
  EXPECT_EQ(field->text(), "Axb");
}

TEST_F(TextFieldTest, TouchingElsewhereEndsTheEditOnce) {
  Tap(Screen({0, 0}));
  Type("42");
  Tap(Screen({400, 300}));  // empty space
  // An extra frame gives a repeated end event the chance to show up in the list.
  Frame();
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ends, std::vector<std::string>{"42"});
}

TEST_F(TextFieldTest, ContentTypesAndLimitFilterTyping) {
  // A limit of 0 means no limit, as the rows with 0 keep more than that.
  struct Case { TextField::ContentType type; int limit; const char* typed; const char* kept; const char* shown; };
  // In the integer row the leading minus stays, while the letter, the point and the later minus
  // are dropped. The decimal row keeps its first point only. The password has six characters in
  // seven UTF-8 bytes and shows six stars, so masking counts characters.
  const Case cases[] = {
      {TextField::ContentType::IntegerNumber, 0, "-1a2.5-", "-125", "-125"},
      {TextField::ContentType::DecimalNumber, 0, "3.1.4x", "3.14", "3.14"},
      {TextField::ContentType::Standard, 4, "abcdef", "abcd", "abcd"},
      {TextField::ContentType::Password, 0, "pässwd", "pässwd", "******"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Empties the field before the type changes, so no text from the previous case is left to mix
    // with the new rules or count towards the limit.
    field->SetTextWithoutNotify("");
    field->contentType = c.type;
    field->characterLimit = c.limit;
    Tap(Screen({0, 0}));
    Type(c.typed);
    EXPECT_EQ(field->text(), c.kept);
    EXPECT_EQ(field->textComponent->text, c.shown);
    // Ends the edit, so the next case begins with an unfocused field.
    Press(KeyCode::Return);
  }
}

TEST_F(TextFieldTest, TabMovesTheEditToTheNextFieldAndShiftTabBack) {
  // A form of a name above a password: Tab fills it from the keyboard, one field per press, wrapping round.
  field->GetComponent<RectTransform>()->anchoredPosition = {0, 60};
  TextField* below = UiFactory::CreateTextField(root(), "Password", {300, 50});
  below->GetComponent<RectTransform>()->anchoredPosition = {0, -60};
  Frame();
  Tap(Screen({0, 60}));
  Type("hero");
  Press(KeyCode::Tab);
  EXPECT_FALSE(field->isFocused());
  EXPECT_TRUE(below->isFocused());
  EXPECT_EQ(ends, std::vector<std::string>{"hero"});
  Type("secret");
  EXPECT_EQ(field->text(), "hero");
  EXPECT_EQ(below->text(), "secret");
  Press(KeyCode::Tab);  // past the last field: back to the first
  EXPECT_TRUE(field->isFocused());
  EXPECT_FALSE(below->isFocused());
  // Shift goes down in an input frame of its own and stays held while Press starts the next one,
  // so Tab arrives with Shift down. Going back from the first field wraps to the last.
  Input::BeginFrame();
  Input::KeyDown(KeyCode::LeftShift);
  Press(KeyCode::Tab);
  Input::KeyUp(KeyCode::LeftShift);
  EXPECT_TRUE(below->isFocused());
  EXPECT_TRUE(Input::textInputActive());
}

TEST_F(UiTest, ArrowsMoveTheSelectionAndEnterClicks) {
  std::vector<Button*> row;
  int clicked = -1;
  for (int i = 0; i < 3; ++i) {
    row.push_back(UiFactory::CreateButton(root(), "B" + std::to_string(i), {120, 60}, {1, 1, 1, 1}));
    row.back()->GetComponent<RectTransform>()->anchoredPosition = {-200.0f + 200 * i, 0};
    // The index is captured by value, since the loop variable is gone by the time a click runs the
    // listener.
    row.back()->onClick.AddListener([&clicked, i] { clicked = i; });
  }
  Frame();
  events->Navigate({1, 0});  // nothing selected: starts at the top-left control
  EXPECT_EQ(events->selected(), row[0]->gameObject());
  EXPECT_TRUE(events->showsSelection());
  events->Navigate({1, 0});
  events->Navigate({1, 0});
  EXPECT_EQ(events->selected(), row[2]->gameObject());
  events->Navigate({1, 0});  // nothing further: stays
  EXPECT_EQ(events->selected(), row[2]->gameObject());
  row[1]->interactable = false;
  events->Navigate({-1, 0});  // skips the disabled one
  EXPECT_EQ(events->selected(), row[0]->gameObject());
  events->Submit();
  EXPECT_EQ(clicked, 0);

  // A modal panel on a higher canvas takes navigation to its own buttons.
  Canvas* top = MakeCanvas("Dialog", 10);
  // The dimmer is a plain image covering the canvas; navigation has to pass it by and find the
  // button.
  Box(top->transform(), "Dim", {0, 0}, {1280, 720})->color = {0, 0, 0, 0.5f};
  Button* ok = UiFactory::CreateButton(top->transform(), "OK", {120, 60}, {1, 1, 1, 1});
  ok->GetComponent<RectTransform>()->anchoredPosition = {0, -200};
  events->Navigate({0, -1});
  EXPECT_EQ(events->selected(), ok->gameObject());
  // The row's buttons are still active on the lower canvas, but none of them may take the
  // selection while the dialog is on top.
  events->Navigate({-1, 0});
  EXPECT_EQ(events->selected(), ok->gameObject());
}

TEST_F(UiTest, ToggleGroupKeepsExactlyOneOn) {
  auto* group = GameObject::Create("Group", root())->AddComponent<ToggleGroup>();
  std::vector<Toggle*> t;
  for (int i = 0; i < 3; ++i) {
    t.push_back(UiFactory::CreateToggle(root(), "T", {200, 40}));
    // The toggles sit at y = 100, 40 and -20, so the taps at y = 40 hit the second one.
    t.back()->GetComponent<RectTransform>()->anchoredPosition = {0, 100.0f - 60 * i};
    t.back()->SetGroup(group);
  }
  t[0]->SetIsOn(true);
  Tap(Screen({0, 40}));
  EXPECT_TRUE(t[1]->isOn());
  EXPECT_FALSE(t[0]->isOn());
  Tap(Screen({0, 40}));  // the only one on cannot be switched off
  EXPECT_TRUE(t[1]->isOn());
  EXPECT_EQ(group->ActiveToggles().size(), 1u);
  group->allowSwitchOff = true;
  Tap(Screen({0, 40}));
  EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(UiTest, DropDownListOpensOverEverythingAndChooses) {
  // The control is 44 high and centred, so its lower edge is at -22. The third item's middle lies
  // two gaps of 4 and two and a half items further down: -22 - 8 - 110 = -140.
  DropDown* dd = UiFactory::CreateDropDown(root(), {"Right", "Left", "Up"}, {200, 44});
  Canvas* dialog = MakeCanvas("Dialog", 100);
  Box(dialog->transform(), "Far", {500, 300}, {100, 100});  // another canvas, not over the list
  int chosen = -1;
  dd->onValueChanged.AddListener([&](int v) { chosen = v; });
  Frame();
  Tap(Screen({0, 0}));
  ASSERT_TRUE(dd->isShown());
  Frame();
  // The list gets a canvas that sorts last, after even the dialog at order 100, so nothing covers
  // it.
  EXPECT_EQ(Canvas::ActiveCanvases().back()->gameObject(), dd->listRoot());
  // Items open below the control, one item height each; the third is "Up".
  Tap(Screen({0, -22 - 4 - 4 - 44 * 2.5f}));
  Frame();
  EXPECT_EQ(chosen, 2);
  EXPECT_EQ(dd->captionText->text, "Up");
  EXPECT_FALSE(dd->isShown());
  Tap(Screen({0, 0}));
  Tap(Screen({-500, 300}));  // outside the list: closes without choosing
  Frame();
  EXPECT_FALSE(dd->isShown());
  EXPECT_EQ(dd->value(), 2);
}

TEST_F(UiTest, ListViewRecyclesRowsAndBindsTheirIndex) {
  ListView* list = UiFactory::CreateListView(root(), {400, 300});
  // Height plus spacing gives a step of 60 from one row to the next, which the position check at
  // the end relies on.
  list->itemHeight = 50;
  list->spacing = 10;
  list->padding = 0;
  int created = 0;
  list->createItem = [&](RectTransform* content) {
    ++created;
    return UiFactory::CreateText(content->transform(), "", 20, {100, 50}, "Row")->gameObject();
  };
  // Rows are reused for other indices, so everything that depends on the index must be set here
  // and not in createItem.
  list->bindItem = [](GameObject* row, int index) { row->GetComponent<Text>()->text = "Row " + std::to_string(index); };
  list->SetItemCount(1000);
  Frame();
  list->ScrollToIndex(500);
  Frame();
  int pool = list->pooledRowCount();
  // A 300 high view with a step of 60 touches at most six rows, and one spare on each side makes
  // eight.
  EXPECT_LE(pool, 8);  // the rows in view and one each side
  list->ScrollToIndex(10);
  Frame();
  EXPECT_EQ(list->pooledRowCount(), pool);  // no new rows for far-away data
  GameObject* r = list->RowForIndex(11);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->GetComponent<Text>()->text, "Row 11");
  // Row 11 sits 11 steps below the content top, which is scrolled 10 steps up: one step below the view top.
  UiRect view = list->GetComponent<RectTransform>()->CanvasBounds();
  UiRect row = r->GetComponent<RectTransform>()->CanvasBounds();
  // Row 11 starts at 11 * 60 = 660 and the content is scrolled by 10 * 60 = 600, which leaves 60.
  EXPECT_NEAR(view.yMax() - row.yMax(), 60, 0.01);
  // Shrinks the data while the list is scrolled past its new end; indices beyond the count then
  // have no row.
  list->SetItemCount(3);
  Frame();
  EXPECT_EQ(list->RowForIndex(5), nullptr);
}

}  // namespace
}  // namespace umb

namespace umb {
namespace {

TEST_F(UiTest, SwitchAndSegmentsReportTouches) {
  Switch* sw = UiFactory::CreateSwitch(root(), {80, 40});
  sw->GetComponent<RectTransform>()->anchoredPosition = {0, 100};
  SegmentedControl* seg = UiFactory::CreateSegmentedControl(root(), {"A", "B", "C"}, {300, 50});
  std::vector<bool> flips;
  std::vector<int> picks;
  sw->onValueChanged.AddListener([&](bool v) { flips.push_back(v); });
  seg->onValueChanged.AddListener([&](int v) { picks.push_back(v); });
  Frame();
  Time::setTimeScale(0);  // the knob slides in real time, also while paused
  Tap(Screen({0, 100}));
  Frame(20);
  Time::setTimeScale(1);
  EXPECT_TRUE(sw->isOn());
  EXPECT_FLOAT_EQ(sw->knobPosition(), 1);
  EXPECT_GT(sw->knob->anchoredPosition.x, 0);
  Tap(Screen({0, 100}));
  // The second tap switches it back off, and each flip reports the new state once.
  EXPECT_EQ(flips, (std::vector<bool>{true, false}));

  // The control spans -150 to 150, so each segment is 100 wide and x = 100 is the middle of the
  // third, index 2.
  Tap(Screen({100, 0}));  // the right third
  Tap(Screen({100, 0}));  // again: no change, no event
  Tap(Screen({-100, 0}));
  EXPECT_EQ(picks, (std::vector<int>{2, 0}));
  EXPECT_EQ(seg->selectedIndex(), 0);
}

TEST_F(UiTest, MouseHoverHighlightsAndPressDarkens) {
  Button* b = UiFactory::CreateButton(root(), "B", {200, 60}, {1, 1, 1, 1});
  Frame();
  events->Hover(Screen({0, 0}));
  EXPECT_EQ(b->currentState(), Selectable::State::Highlighted);
  events->PointerDown(1, Screen({0, 0}));
  EXPECT_EQ(b->currentState(), Selectable::State::Pressed);
  // x = 300 lies well outside the button, whose right edge is at 100.
  events->PointerMove(1, Screen({300, 0}));  // slid off while held: no pressed look
  EXPECT_EQ(b->currentState(), Selectable::State::Normal);
  events->PointerUp(1, Screen({300, 0}));
  events->Hover(Screen({300, 0}));
  EXPECT_EQ(b->currentState(), Selectable::State::Normal);
}

TEST_F(UiTest, BestFitShrinksOnlyTextThatDoesNotFit) {
  Text* t = UiFactory::CreateText(root(), "Short", 30, {300, 40});
  t->bestFit = true;
  // Without wrapping the text must fit the width on one line, so a longer text can only fit by
  // shrinking.
  t->wrap = false;
  t->minFontSize = 12;
  if (!t->font()) GTEST_SKIP() << "no system font";
  EXPECT_FLOAT_EQ(t->FittedFontSize({300, 40}), 30);
  t->text = "A line a little too long here";
  float fitted = t->FittedFontSize({300, 40});
  EXPECT_LT(fitted, 30);
  EXPECT_GT(fitted, 12);  // it fits above the minimum, so it stops there
  // Measures the text at the chosen size to show that it really fits; the extra half unit allows
  // for rounding.
  EXPECT_LE(t->font()->TextWidth(static_cast<int>(fitted), t->text), 300.5f);
}

}  // namespace
}  // namespace umb
