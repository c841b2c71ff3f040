#pragma once
#include <string>

#include "platform/engine/component.h"

namespace umb {

class AudioSource;

/// A one-time breakable: a moving platform smashes it for the rest of the level.
class ExploiseAction : public Component {
 public:
  std::string exploisionParticle = "Effects/Explosion";

  /// Smashed: its picture is off.
  bool IsBroken() const;

  void Start() override;
  void OnTriggerEnter2D(Collider2D* other) override;
  void OnCollisionEnter2D(const Collision2D& collision) override;

 private:
  void Smash(Collider2D* other);
  Ref<AudioSource> source;
};

}  // namespace umb
