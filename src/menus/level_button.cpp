/*
 * Shows one level's progress and passes touches on to the level select. BuildTemplate wires up the
 * parts with the state marks switched off; an instance then needs SetLevelNumber before
 * UpdateLevelStatus, which reads UserDefault and derives locked, open or done for the parts. The
 * lock image's active flag then serves as the button's locked state: IsShownLocked reads it and
 * onButtonTouched forwards it.
 */
#include "menus/level_button.h"

#include <cstdio>
#include <string>

#include "core/game_config.h"
#include "persistence/user_default.h"
#include "platform/engine/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_style.h"
#include "ui/dialogs/ui_builder.h"
#include "ui/dialogs/ui_icons.h"
#include "menus/level_select_controller.h"
#include "menus/menu_icons.h"
#include "menus/menu_look.h"

namespace umb {

namespace {
// Both ends of an area's range belong to it; a level outside all ranges falls back to the first
// area.
const AreaConfig& AreaOf(int level) {
  for (const auto& area : GameConfig::AREA_LIST)
    if (area.FromLevel <= level && level <= area.ToLevel) return area;
  return GameConfig::AREA_LIST[0];
}
}  // namespace

void LevelButton::SetLevelNumber(int level) { levelNumber = level; }

std::string LevelButton::FormatBestTime(float seconds) {
  // Negated so that NaN also gives the dashes, along with zero and negative times.
  if (!(seconds > 0)) return "--:--";
  // Both parts are cut, not rounded: 125.9 gives 2 minutes and 5 seconds, shown as 02:05.
  int minutes = static_cast<int>(seconds / 60);
  int rest = static_cast<int>(seconds - static_cast<float>(minutes) * 60);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d", minutes, rest);
  return buf;
}

void LevelButton::UpdateLevelStatus() {
  // Still without a level number, as in the bare template: nothing to look up.
  if (levelNumber < 0) return;
  if (levelNumber >= GameConfig::MAX_LEVELS) gameObject()->SetActive(false);

  const AreaConfig& area = AreaOf(levelNumber);
  bool locked = true;
  // The area gate comes first: a level unlocked in the store still shows locked while its area is
  // closed.
  if (UserDefault::isAreaUnlocked(area.Index)) {
    if (UserDefault::isLevelUnlocked(levelNumber)) {
      locked = false;
    } else if (levelNumber == area.FromLevel) {
      // An area opened by its condition or a video: its first level is always playable.
      UserDefault::unlockLevel(levelNumber);
      UserDefault::Flush();
      locked = false;
    }
  }
  // Times are stored by 1-based level number, while the unlock calls take the 0-based index.
  float time = UserDefault::getTimeByLevel(levelNumber + 1);
  bool done = !locked && time > 0;

  if (lockImage) lockImage->SetActive(locked);
  if (levelName) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", levelNumber + 1);
    levelName->text = buf;
    levelName->gameObject()->SetActive(!locked);
  }
  if (timeLbl) {
    timeLbl->text = FormatBestTime(time);
    timeLbl->color = done ? MenuLook::kGreen : UiStyle::kTextDim;
    timeLbl->gameObject()->SetActive(!locked);
  }
  if (doneMark) doneMark->SetActive(done);
  // Every open level without a time glows, so more than one may be lit.
  if (nextGlow) nextGlow->SetActive(!locked && !done);
  if (background) background->color = locked ? Rgba{0.04f, 0.05f, 0.08f, 0.75f} : UiStyle::kPanelRaised;
  if (rim) {
    Rgba c = locked ? Rgba{0.35f, 0.4f, 0.5f, 0.35f} : done ? MenuLook::kGreen : MenuLook::kCyan;
    // Locked keeps its own faint alpha of 0.35; the other two states share 0.85.
    rim->color = {c.r, c.g, c.b, locked ? c.a : 0.85f};
  }
}

bool LevelButton::IsShownLocked() const { return lockImage && lockImage->activeSelf(); }

void LevelButton::onButtonTouched() {
  bool locked = IsShownLocked();
  if (auto* select = FindObjectOfType<LevelSelectController>()) select->OnLevelTouched(levelNumber, locked);
}

GameObject* LevelButton::BuildTemplate(Transform* parent) {
  World::BuildScope scope;
  GameObject* o = UiBuilder::Centered("LevelButton", parent, {0, 0}, {116, 88});
  auto* lb = o->AddComponent<LevelButton>();
  Image* bg = o->AddComponent<Image>();
  UiStyle::MakeRounded(bg, UiStyle::kPanelRaised);
  lb->background = bg;
  auto* button = o->AddComponent<Button>();
  button->targetGraphic = bg;
  button->onClick.AddListener([lb] { lb->onButtonTouched(); });

  // Sized 26 units beyond the root on both axes, so the light spills 13 past each side; created
  // first, it sits behind the later children.
  GameObject* glow = UiBuilder::Rect("NextGlow", o->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {26, 26});
  Image* glowImage = UiBuilder::AddImage(glow, UiStyle::GlowOutline(), {0.2f, 0.82f, 1.0f, 0.9f});
  glowImage->type = Image::Type::Sliced;
  glowImage->preserveAspect = false;
  glowImage->blend = BlendMode::Additive;
  lb->nextGlow = glow;
  glow->SetActive(false);

  GameObject* rimObj = UiBuilder::Stretched("Rim", o->transform());
  lb->rim = UiBuilder::AddImage(rimObj, UiStyle::RoundedOutline(), MenuLook::kCyan);
  lb->rim->type = Image::Type::Sliced;
  lb->rim->preserveAspect = false;

  // Anchored to the upper 62 percent of the root, with the time line below anchored to the lower
  // 42, so both follow its size.
  GameObject* name = UiBuilder::Rect("LevelName", o->transform(), {0, 0.38f}, {1, 1}, {0.5f, 0.5f}, {0, -2}, {-8, 0});
  lb->levelName = UiBuilder::AddText(name, "01", 38, UiStyle::kText, TextAlignH::Center, TextAlignV::Middle, true);
  lb->levelName->wrap = false;
  GameObject* time = UiBuilder::Rect("Time", o->transform(), {0, 0}, {1, 0.42f}, {0.5f, 0.5f}, {0, 4}, {-8, 0});
  lb->timeLbl = UiBuilder::AddText(time, "--:--", 20, UiStyle::kTextDim, TextAlignH::Center, TextAlignV::Middle);
  lb->timeLbl->wrap = false;

  GameObject* lock = UiBuilder::Centered("Lock", o->transform(), {0, 0}, {44, 44});
  UiBuilder::AddImage(lock, UiIcons::Lock(), {0.55f, 0.62f, 0.74f, 0.8f});
  lb->lockImage = lock;
  lock->SetActive(false);

  GameObject* mark = UiBuilder::Rect("Done", o->transform(), {1, 1}, {1, 1}, {0.5f, 0.5f}, {-16, -16}, {22, 22});
  UiBuilder::AddImage(mark, MenuIcons::Check(), MenuLook::kGreen);
  lb->doneMark = mark;
  mark->SetActive(false);
  return o;
}

}  // namespace umb
