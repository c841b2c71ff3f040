#include "play/render_bridge.h"

#include "platform/engine/game_object.h"

namespace umb {

// Until the render system's particle systems and camera exist, level play runs without them: no particle
// systems are found, and the camera's view is the caller's fallback.
std::vector<Component*> RenderBridge::ParticleSystems(GameObject* /*object*/) { return {}; }
void RenderBridge::PlayParticles(Component* /*particleSystem*/) {}
bool RenderBridge::IsParticlePlaying(Component* /*particleSystem*/) { return false; }
void RenderBridge::SetEmission(GameObject* /*object*/, bool /*on*/) {}
float RenderBridge::OrthographicSize(GameObject* /*camera*/, float fallback) { return fallback; }
void RenderBridge::SetOrthographicSize(GameObject* /*camera*/, float /*size*/) {}
float RenderBridge::Aspect(GameObject* /*camera*/, float fallback) { return fallback; }

GameObject* RenderBridge::MainCamera() {
  for (GameObject* o : GameObject::FindGameObjectsWithTag("MainCamera"))
    if (o) return o;
  return GameObject::Find("Main Camera");
}

}  // namespace umb
