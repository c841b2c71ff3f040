/*
 * Hands out effect copies by scanning the pool for one that has finished; the pool grows only when
 * no live copy is free, so overlapping effects each get their own.
 */
#include "play/pool_effect.h"

#include "platform/engine/game_object.h"
#include "platform/engine/scenes.h"
#include "play/particles_activator.h"

namespace umb {

ParticlesActivator* PoolEffect::CreateEffect(Vec3 position) {
  // Copies destroyed with their scene leave the pool.
  std::erase_if(_poolList, [](const Ref<ParticlesActivator>& p) { return !IsAlive(p); });
  ParticlesActivator* effect = nullptr;
  for (ParticlesActivator* p : _poolList)
    if (p->IsFinished()) {
      effect = p;
      break;
    }
  if (!effect) {
    if (_template.empty()) return nullptr;
    GameObject* copy = Templates::Instantiate(_template);
    if (!copy) return nullptr;
    effect = copy->GetComponent<ParticlesActivator>();
    // The pool tests and plays copies through this component, so a template without one gets it
    // here.
    if (!effect) effect = copy->AddComponent<ParticlesActivator>();
    _poolList.push_back(effect);
  }
  effect->transform()->setPosition(position);
  effect->Play();
  return effect;
}

}  // namespace umb
