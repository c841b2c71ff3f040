#include "platform/render/renderer.h"

#include <algorithm>

#include "platform/render/sorting_layers.h"

namespace umb {

namespace {
std::vector<Renderer*>& Registry() {
  static std::vector<Renderer*> all;
  return all;
}
}  // namespace

const std::vector<Renderer*>& Renderer::All() { return Registry(); }

Renderer::~Renderer() {
  if (_registered) OnDisable();
}

const std::string& Renderer::sortingLayerName() const { return SortingLayers::NameOf(_sortingLayer); }
void Renderer::setSortingLayerName(const std::string& name) { _sortingLayer = SortingLayers::IdOf(name); }

void Renderer::OnEnable() {
  if (_registered) return;
  Registry().push_back(this);
  _registered = true;
}

void Renderer::OnDisable() {
  _visible = false;
  if (!_registered) return;
  auto& all = Registry();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
  _registered = false;
}

}  // namespace umb
