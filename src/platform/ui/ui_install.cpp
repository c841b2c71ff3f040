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
  static RenderSystem* registered = nullptr;
  RenderSystem* rs = engine.GetSystem<RenderSystem>();
  if (rs && rs != registered) {
    rs->AddOverlay([](Renderer2D& r) { UiRenderer::DrawAll(r); }, 0);
    registered = rs;
  }
}

}  // namespace umb
