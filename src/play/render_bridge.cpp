/*
 * Answers render questions for play code by looking up components on the objects passed in, so
 * callers hold only GameObject and Component pointers. Objects or components that are missing turn
 * setters into no-ops and make getters return a fallback or false. The view functions build on
 * each other: MainCamera finds the camera, PlayView turns it into a rectangle, and both InPlayView
 * and the per-frame ViewWatch pass test against that same rectangle.
 */
#include "play/render_bridge.h"

#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "platform/engine/world.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_renderer.h"
#include "play/play_tuning.h"

namespace umb {

std::vector<Component*> RenderBridge::ParticleSystems(GameObject* object) {
  std::vector<Component*> out;
  if (!object) return out;
  for (ParticleSystem* p : object->GetComponentsInChildren<ParticleSystem>(true)) out.push_back(p);
  return out;
}

void RenderBridge::PlayParticles(Component* particleSystem) {
  if (auto* p = dynamic_cast<ParticleSystem*>(particleSystem)) p->Play();
}

bool RenderBridge::IsParticlePlaying(Component* particleSystem) {
  auto* p = dynamic_cast<ParticleSystem*>(particleSystem);
  return p && p->IsAlive();
}

void RenderBridge::SetEmission(GameObject* object, bool on) {
  if (!object) return;
  for (ParticleSystem* p : object->GetComponentsInChildren<ParticleSystem>(true)) {
    // Only a system whose emission differs from the request is touched, so repeating the same call
    // does not restart one that is already emitting.
    if (on && !p->isEmitting()) p->Play();
    else if (!on && p->isEmitting()) p->Stop();
  }
}

float RenderBridge::OrthographicSize(GameObject* camera, float fallback) {
  Camera* c = camera ? camera->GetComponent<Camera>() : nullptr;
  return c ? c->orthographicSize : fallback;
}

void RenderBridge::SetOrthographicSize(GameObject* camera, float size) {
  if (Camera* c = camera ? camera->GetComponent<Camera>() : nullptr) c->orthographicSize = size;
}

void RenderBridge::SetSpritesEnabled(GameObject* object, bool on, const std::vector<GameObject*>& keep) {
  if (!object) return;
  for (SpriteRenderer* r : object->GetComponentsInChildren<SpriteRenderer>(true)) {
    bool kept = false;
    // The climb starts at the renderer's own object and goes on to the root, even past `object`. A
    // kept object therefore covers its whole subtree, and keeping an ancestor of `object` leaves
    // everything unchanged. Kept renderers are skipped for switching on as well as off, and null
    // entries in `keep` match nothing.
    for (Transform* t = r->transform(); t && !kept; t = t->parent())
      for (GameObject* k : keep) kept = kept || (k && t->gameObject() == k);
    if (!kept) r->setEnabled(on);
  }
}

bool RenderBridge::GetMaterialFloat(GameObject* object, const std::string& name, float& value) {
  Renderer* r = object ? object->GetComponent<Renderer>() : nullptr;
  // Without a renderer `value` keeps what the caller put in it.
  if (!r) return false;
  value = r->material().GetFloat(name, value);
  return true;
}

void RenderBridge::SetMaterialFloat(GameObject* object, const std::string& name, float value) {
  if (Renderer* r = object ? object->GetComponent<Renderer>() : nullptr) r->material().SetFloat(name, value);
}

bool RenderBridge::GetTextureOffset(GameObject* object, Vec2& offset) {
  Renderer* r = object ? object->GetComponent<Renderer>() : nullptr;
  if (!r) return false;
  offset = r->material().GetTextureOffset("_MainTex");
  return true;
}

void RenderBridge::SetTextureOffset(GameObject* object, Vec2 offset) {
  if (Renderer* r = object ? object->GetComponent<Renderer>() : nullptr) r->material().SetTextureOffset("_MainTex", offset);
}

GameObject* RenderBridge::MainCamera() {
  // Asked by every culled object every frame: a search of the scene each time is the square of a large level.
  // The world knows its tagged objects; with one live tagged camera (the usual case) it is the answer a search
  // gives. The search by name answers only without one and keeps its answer while the scene stands.
  World& world = World::Instance();
  GameObject* only = nullptr;
  int live = 0;
  for (GameObject* o : world.Tagged("MainCamera"))
    if (!o->isDestroyed() && o->activeInHierarchy()) {
      only = o;
      ++live;
    }
  // Destroyed and inactive cameras were not counted. With several live ones the choice is left to
  // the engine's own tag search, so the result matches what that search returns.
  if (live == 1) return only;
  if (live > 1)
    for (GameObject* o : GameObject::FindGameObjectsWithTag("MainCamera"))
      if (o) return o;
  static std::uint64_t stamp = ~std::uint64_t{0};
  static Ref<GameObject> named;
  // A failed search is remembered too: a null result stands until the scene stamp changes, so a
  // scene without a camera is not searched on every call.
  if (world.sceneStamp() != stamp) {
    named = GameObject::Find("Main Camera");
    stamp = world.sceneStamp();
  }
  return named.Get();
}

ViewWatch::View RenderBridge::PlayView() {
  GameObject* cam = MainCamera();
  if (!cam) return {};
  Vec3 c = cam->transform()->position();
  float h = OrthographicSize(cam, PlayerTuning::CameraSize);
  // The size is a half height, so this is a half width. With size 2.5, an aspect of 2 and the
  // camera at x = 10, the view spans x from 5 to 15.
  float w = h * PlayerTuning::ViewAspect;
  return {true, c.x - w, c.y - h, c.x + w, c.y + h};
}

bool RenderBridge::InPlayView(const Component* renderer) {
  auto* r = dynamic_cast<const Renderer*>(renderer);
  ViewWatch::View v = PlayView();
  // A component that is not a Renderer also counts as in view, so culling never hides something it
  // cannot measure.
  if (!r || !v.any) return true;
  BoundsBox b = r->bounds();
  Vec3 mn = b.min(), mx = b.max();
  // Overlap on x and y with inclusive edges: bounds that just touch the view are inside, and depth
  // plays no part.
  return mx.x >= v.x0 && mn.x <= v.x1 && mx.y >= v.y0 && mn.y <= v.y1;
}

std::uint32_t RenderBridge::FollowInPlayView(const Component* renderer, ViewWatch::Listener* listener, bool inside,
                                             std::uint64_t order) {
  // Following needs the pass that feeds PlayView to ViewWatch once the Update hooks have run, so
  // each follow asks the world for it first.
  World::Instance().AddAfterUpdate(&RenderBridge::RunPlayViewPass);
  return ViewWatch::Instance().Follow(dynamic_cast<const Renderer*>(renderer), listener, inside, order);
}

void RenderBridge::UnfollowInPlayView(std::uint32_t handle) { ViewWatch::Instance().Unfollow(handle); }

void RenderBridge::RunPlayViewPass() { ViewWatch::Instance().Update(PlayView()); }

}  // namespace umb
