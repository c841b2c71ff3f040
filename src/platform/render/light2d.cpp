/*
 * Keeps the list of enabled lights in the order they were enabled; _registered makes repeated
 * OnEnable or OnDisable calls do nothing.
 */
#include "platform/render/light2d.h"

#include <algorithm>

namespace umb {

namespace {
std::vector<Light2D*>& Registry() {
  static std::vector<Light2D*> all;
  return all;
}
}  // namespace

const std::vector<Light2D*>& Light2D::All() { return Registry(); }

void Light2D::OnEnable() {
  if (_registered) return;
  Registry().push_back(this);
  _registered = true;
}

void Light2D::OnDisable() {
  if (!_registered) return;
  auto& all = Registry();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
  _registered = false;
}

// Unlists a light destroyed while still enabled.
Light2D::~Light2D() { OnDisable(); }

}  // namespace umb
