/*
 * Moves a glowing dot along the bottom and top of its own rectangle, with a trail of fading
 * copies. Start creates the images and places them once by calling Update. Update then works out
 * the horizontal step, the flip or fall, and the trail samples in that order, and finally moves
 * the images to match.
 */
#include "menus/menu_runner.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_style.h"
#include "menus/menu_icons.h"

namespace umb {

Image* MenuRunner::MakeGlow(float size, float alpha) {
  GameObject* o = GameObject::Create("Glow", transform());
  auto* rt = o->AddComponent<RectTransform>();
  // Anchored at the lower left corner, so anchoredPosition uses the same coordinates as _pos.
  rt->anchorMin = rt->anchorMax = {0, 0};
  rt->sizeDelta = {size, size};
  auto* image = o->AddComponent<Image>();
  image->sprite = MenuIcons::Haze();
  image->blend = BlendMode::Additive;
  image->raycastTarget = false;
  image->color = {color.r, color.g, color.b, alpha};
  return image;
}

void MenuRunner::Place(Image* image, Vec2 p) { image->GetComponent<RectTransform>()->anchoredPosition = p; }

void MenuRunner::Start() {
  // From 38 units at alpha 0.26 down to 16 units at about 0.02. Made before the halo and the core,
  // so the trail is drawn beneath them.
  for (int i = 0; i < 12; ++i) _trail.push_back(MakeGlow(38 - i * 2.0f, 0.26f * (1 - i / 12.0f)));
  _halo = MakeGlow(170, 0.4f);
  _core = MakeGlow(44, 1);
  GameObject* dot = GameObject::Create("Core", _core->transform());
  auto* rt = dot->AddComponent<RectTransform>();
  rt->Stretch();
  rt->sizeDelta = {-20, -20};
  auto* body = dot->AddComponent<Image>();
  body->sprite = UiStyle::Circle();
  body->color = {0.95f, 1, 1, 1};
  body->raycastTarget = false;
  _pos = {margin * 2, margin};
  // One sample per trail image, as Update indexes both lists together; filling in the start
  // position keeps the trail from streaking in from a corner.
  _history.assign(_trail.size(), _pos);
  Update();
}

void MenuRunner::Update() {
  float dt = Time::unscaledDeltaTime();
  Vec2 area = GetComponent<RectTransform>()->rect().size();
  // The max keeps the ceiling from dropping below the floor in a very low area.
  float floorY = margin, ceilingY = std::max(area.y - margin, margin);

  _pos.x += _dir * speed * dt;
  // The direction is set and not negated, so a long frame cannot leave the dot flipping at the
  // wall.
  if (_pos.x > area.x - margin) _pos.x = area.x - margin, _dir = -1;
  if (_pos.x < margin) _pos.x = margin, _dir = 1;

  // Keeps counting during a fall, so with the defaults 4.2 seconds between flips include 0.75
  // seconds of falling.
  _sinceFlip += dt;
  if (_fall < 0 && _sinceFlip >= flipEvery) {
    _fall = 0;
    _sinceFlip = 0;
    _up = !_up;
  }
  if (_fall >= 0) {
    _fall += dt;
    float t = std::min(_fall / fallTime, 1.0f);
    // _up has already been switched, so the fall starts from the side opposite the new gravity.
    float from = _up ? floorY : ceilingY, to = _up ? ceilingY : floorY;
    _pos.y = from + (to - from) * t * t;  // a fall speeds up
    if (t >= 1) _fall = -1;
  } else {
    _pos.y = _up ? ceilingY : floorY;
  }

  // The trail keeps where the character was a moment ago, one sample every few hundredths of a second.
  _trailClock += dt;
  if (_trailClock >= 0.025f) {
    _trailClock = 0;
    // The newest sample goes in front and the oldest drops out, so the length stays at 12 and the
    // trail covers about 0.3 seconds.
    _history.insert(_history.begin(), _pos);
    _history.pop_back();
  }
  for (std::size_t i = 0; i < _trail.size(); ++i) Place(_trail[i], _history[i]);
  Place(_halo, _pos);
  Place(_core, _pos);
}

}  // namespace umb
