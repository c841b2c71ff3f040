#pragma once
#include <string>
#include <vector>

#include "platform/engine/math_types.h"
#include "platform/render/view_watch.h"

namespace umb {

class Component;
class GameObject;

/// The few render operations level play needs (particles, renderers, the camera's view), kept in one place
/// so that the play logic runs headless with or without the render system.
class RenderBridge {
 public:
  /// Every particle system on the object and below it.
  static std::vector<Component*> ParticleSystems(GameObject* object);
  static void PlayParticles(Component* particleSystem);
  static bool IsParticlePlaying(Component* particleSystem);
  static void SetEmission(GameObject* object, bool on);
  /// Half height of the camera's view, or `fallback` when the object has no camera.
  static float OrthographicSize(GameObject* camera, float fallback);
  static void SetOrthographicSize(GameObject* camera, float size);
  /// Switches the sprite renderers on `object` and below, except below the objects in `keep` (effects that
  /// must play out, a glow hidden by other means).
  static void SetSpritesEnabled(GameObject* object, bool on, const std::vector<GameObject*>& keep);
  /// A named value of the first renderer's look on `object`; false when it has no renderer.
  static bool GetMaterialFloat(GameObject* object, const std::string& name, float& value);
  static void SetMaterialFloat(GameObject* object, const std::string& name, float value);
  /// The "_MainTex" offset of the first renderer on `object`.
  static bool GetTextureOffset(GameObject* object, Vec2& offset);
  static void SetTextureOffset(GameObject* object, Vec2 offset);
  /// The scene's main camera object, or null.
  static GameObject* MainCamera();
  /// Whether the renderer's bounds meet the play view: the main camera's position and half height with the
  /// fixed play aspect (not the window's). True without a camera. This is what off-screen culling reads, so
  /// the rules never depend on the window or on whether anything is drawn.
  static bool InPlayView(const Component* renderer);
  /// Off-screen culling without asking every frame: `listener` hears when what InPlayView says of `renderer`
  /// changes from `inside`, tested once a frame after the Update hooks, the calls of a frame in the order of
  /// `order`. Returns the handle for UnfollowInPlayView.
  static std::uint32_t FollowInPlayView(const Component* renderer, ViewWatch::Listener* listener, bool inside,
                                        std::uint64_t order);
  static void UnfollowInPlayView(std::uint32_t handle);

 private:
  static ViewWatch::View PlayView();
  static void RunPlayViewPass();
};

}  // namespace umb
