/*
 * Drives one dot in the level select's row of pages and builds the template it is made from.
 * SetConfig takes an area's config, settles the lock first and then the "new" mark, which depends
 * on the lock icon's state. OnShowPage later retires that mark in UserDefault. The lock state
 * lives in the icon's active flag, so IsLocked asks the icon.
 */
#include "menus/page_toggle.h"

#include "persistence/user_default.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_style.h"
#include "ui/dialogs/ui_builder.h"
#include "ui/dialogs/ui_icons.h"
#include "menus/menu_icons.h"
#include "menus/menu_look.h"

namespace umb {

void PageToggle::SetConfig(const AreaConfig& config) {
  lockable = config.Locked;
  areaIndex = config.Index;
  // A negative RequireLevel means no level can lift the lock, so Locked stands as configured.
  if (config.RequireLevel >= 0 && UserDefault::isLevelUnlocked(config.RequireLevel)) lockable = false;
  SetLocked(lockable);

  bool played = false;
  // Config levels count from 0 and saved times from 1: FromLevel 10 and ToLevel 19 check numbers
  // 11 to 20, stopping at the first with a time.
  for (int number = config.FromLevel + 1; number <= config.ToLevel + 1 && !played; ++number)
    played = UserDefault::getTimeByLevel(number) > 0;
  if (played || config.Index <= 0) SetIsNew(false);
  else SetIsNew(!(lockIcon && lockIcon->activeSelf()));
}

void PageToggle::SetIsNew(bool val) {
  if (newIcon) newIcon->SetActive(val && UserDefault::IsNewArea(areaIndex));
}

void PageToggle::SetLocked(bool val) {
  // An area stored as unlocked overrides the config's lock.
  bool shows = !UserDefault::isAreaUnlocked(areaIndex) && val;
  if (lockIcon) lockIcon->SetActive(shows);
  // The lock stands in for the dot.
  if (dotImage) dotImage->SetActive(!shows);
}

bool PageToggle::IsLocked() const { return lockIcon && lockIcon->activeSelf(); }

void PageToggle::OnShowPage(int index) {
  if (index != areaIndex) return;
  if (newIcon) newIcon->SetActive(false);
  // SetIsNew also asks this stored flag, so the mark stays hidden when SetConfig runs again.
  UserDefault::SetNewArea(areaIndex, false);
}

Toggle* PageToggle::toggle() const { return GetComponent<Toggle>(); }

GameObject* PageToggle::BuildTemplate(Transform* parent) {
  World::BuildScope scope;
  GameObject* o = UiBuilder::Centered("PageDot", parent, {0, 0}, {40, 40});
  auto* dot = o->AddComponent<PageToggle>();
  // The whole cell takes the touch; the dot itself is small.
  UiBuilder::AddFill(o, {0, 0, 0, 0}, true);
  GameObject* off = UiBuilder::Centered("Dot", o->transform(), {0, 0}, {14, 14});
  Image* offImage = UiBuilder::AddImage(off, UiStyle::Circle(), {0.45f, 0.52f, 0.62f, 0.9f});
  dot->dotImage = off;
  GameObject* on = UiBuilder::Centered("On", o->transform(), {0, 0}, {34, 34});
  Image* onImage = UiBuilder::AddImage(on, MenuIcons::Haze(), MenuLook::kCyan);
  onImage->blend = BlendMode::Additive;
  auto* toggle = o->AddComponent<Toggle>();
  toggle->graphic = onImage;
  toggle->targetGraphic = offImage;
  toggle->navigable = false;  // arrows turn the pages; the dots follow

  GameObject* lock = UiBuilder::Centered("Lock", o->transform(), {0, 0}, {22, 22});
  UiBuilder::AddImage(lock, UiIcons::Lock(), {0.7f, 0.75f, 0.85f, 1});
  dot->lockIcon = lock;
  lock->SetActive(false);
  GameObject* fresh = UiBuilder::Rect("New", o->transform(), {1, 1}, {1, 1}, {0.5f, 0.5f}, {-8, -8}, {12, 12});
  UiBuilder::AddImage(fresh, UiStyle::Circle(), MenuLook::kGold);
  dot->newIcon = fresh;
  fresh->SetActive(false);
  return o;
}

}  // namespace umb
