#include "platform/ui/ui_install.h"

#include <memory>

#include "platform/engine/engine.h"
#include "platform/render/render_system.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_renderer.h"

namespace umb {

void InstallInterface() {
  Engine& engine = Engine::Instance();
  if (!engine.GetSystem<EventSystem>()) engine.AddSystem(std::make_unique<EventSystem>());
  // The overlay holds the token, so the token dies with the render system that drew it. The address alone
  // cannot tell: a render system made after one was removed often gets the same memory.
  static RenderSystem* registered = nullptr;
  static std::weak_ptr<int> alive;
  RenderSystem* rs = engine.GetSystem<RenderSystem>();
  if (rs && (rs != registered || alive.expired())) {
    auto token = std::make_shared<int>(0);
    rs->AddOverlay([token](Renderer2D& r) { UiRenderer::DrawAll(r); }, 0);
    registered = rs;
    alive = token;
  }
}

}  // namespace umb
