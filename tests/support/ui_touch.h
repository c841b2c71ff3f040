#pragma once
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"

namespace umb::test {

/// A real touch through the engine's event system: pressed and released on the element's centre.
inline void TapElement(GameObject* element) {
  ASSERT_NE(element, nullptr);
  EventSystem::LayoutAll();
  auto r = element->GetComponent<RectTransform>()->ScreenBounds();
  Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
  EventSystem* es = Engine::Instance().GetSystem<EventSystem>();
  ASSERT_NE(es, nullptr);
  es->PointerDown(7, c);
  es->PointerUp(7, c);
}

}  // namespace umb::test
