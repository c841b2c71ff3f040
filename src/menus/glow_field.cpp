/*
 * Fills a rect with additive motes that drift upwards on unscaled time. Start draws each mote's
 * traits from a seeded generator and lays them out through one Update. From then on Update eases
 * the shown tints, advances and wraps the positions, and Place turns them into canvas coordinates
 * and alpha. SetTint only moves the targets that the easing chases.
 */
#include "menus/glow_field.h"

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "menus/menu_icons.h"

namespace umb {

float GlowField::Rand() {
  // xorshift: cheap, and the same sequence on every machine.
  _state ^= _state << 13;
  _state ^= _state >> 17;
  _state ^= _state << 5;
  return static_cast<float>(_state % 100000) / 100000.0f;
}

void GlowField::Start() {
  // Xorshift never leaves a zero state, so a zero seed becomes 1.
  _state = seed ? seed : 1;
  _shownA = colorA;
  _shownB = colorB;
  for (int i = 0; i < count; ++i) {
    Mote m;
    GameObject* o = GameObject::Create("Mote", transform());
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    m.image = o->AddComponent<Image>();
    m.image->sprite = MenuIcons::Haze();
    m.image->blend = BlendMode::Additive;
    m.image->raycastTarget = false;
    // The product of two draws favours small motes: 0.5 and 0.5 give 17.5, and sizes run from 6 to
    // under 52.
    m.size = 6 + Rand() * Rand() * 46;
    m.speed = 0.4f + Rand();
    m.phase = Rand() * 6.283f;
    m.sway = 4 + Rand() * 18;
    m.brightness = 0.25f + Rand() * 0.55f;
    m.pos = {Rand(), Rand()};
    m.second = Rand() >= 0.7f;
    Rgba c = m.second ? colorB : colorA;
    m.image->color = {c.r, c.g, c.b, 0};
    rt->sizeDelta = {m.size, m.size};
    _motes.push_back(m);
  }
  Update();
}

void GlowField::Place(Mote& m) {
  auto* rt = m.image->GetComponent<RectTransform>();
  Vec2 area = GetComponent<RectTransform>()->rect().size();
  float x = m.pos.x * area.x + std::sin(_time * 0.5f * m.speed + m.phase) * m.sway;
  // The 60 extra units let a mote run from 30 below the bottom edge to 30 above the top, so it
  // wraps outside the area.
  rt->anchoredPosition = {x, m.pos.y * (area.y + 60) - 30};
  // Breathing: the larger motes pulse slowly, the small ones twinkle.
  float pulse = 0.6f + 0.4f * std::sin(_time * (2.2f - m.size / 30) + m.phase * 3);
  m.image->color.a = m.brightness * pulse * (m.size > 30 ? 0.35f : 1.0f);
}

void GlowField::SetTint(Rgba a, Rgba b) {
  colorA = a;
  colorB = b;
}

void GlowField::Update() {
  float dt = Time::unscaledDeltaTime();
  _time += dt;
  // Capped at 1 so a long frame lands on the target instead of overshooting; 0.016 s closes 0.064
  // of the gap.
  float k = dt * 4 > 1 ? 1 : dt * 4;
  auto toward = [k](Rgba& c, Rgba target) {
    c.r += (target.r - c.r) * k;
    c.g += (target.g - c.g) * k;
    c.b += (target.b - c.b) * k;
  };
  toward(_shownA, colorA);
  toward(_shownB, colorB);
  Vec2 area = GetComponent<RectTransform>()->rect().size();
  float height = area.y > 1 ? area.y : 720;
  for (Mote& m : _motes) {
    if (!IsAlive(m.image)) continue;
    m.pos.y += riseSpeed * m.speed * dt / height;
    if (m.pos.y > 1) {
      m.pos.y -= 1;
      m.pos.x = Rand();
    }
    Rgba c = m.second ? _shownB : _shownA;
    m.image->color.r = c.r;
    m.image->color.g = c.g;
    m.image->color.b = c.b;
    Place(m);
  }
}

}  // namespace umb
