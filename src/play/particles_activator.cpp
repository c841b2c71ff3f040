/*
 * Gathers the object's particle systems on first use and keeps that list for Play and IsFinished;
 * with an empty list, IsFinished returns true.
 */
#include "play/particles_activator.h"

#include "play/render_bridge.h"

namespace umb {

void ParticlesActivator::Collect() {
  if (_initialized) return;
  _particles = RenderBridge::ParticleSystems(gameObject());
  _initialized = true;
}

void ParticlesActivator::Play() {
  Collect();
  for (Component* p : _particles) RenderBridge::PlayParticles(p);
}

bool ParticlesActivator::IsFinished() {
  Collect();
  for (Component* p : _particles)
    if (RenderBridge::IsParticlePlaying(p)) return false;
  return true;
}

}  // namespace umb
