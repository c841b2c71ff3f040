#pragma once
#include <string>
#include <vector>

#include "platform/engine/math_types.h"
#include "platform/engine/ref.h"

namespace umb {

class ParticlesActivator;

/// Reuses finished copies of one effect template instead of creating one per hit.
class PoolEffect {
 public:
  explicit PoolEffect(std::string templatePath = {}) : _template(std::move(templatePath)) {}
  void SetTemplate(std::string path) { _template = std::move(path); }
  /// A finished pooled copy, or a new one, moved to `position` and played. Null without a template.
  ParticlesActivator* CreateEffect(Vec3 position);
  std::size_t size() const { return _poolList.size(); }

 private:
  std::string _template;
  std::vector<Ref<ParticlesActivator>> _poolList;
};

}  // namespace umb
