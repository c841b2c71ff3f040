/*
 * Keeps one program-wide list of named layers, where a layer's id is its index. Entries are
 * neither removed nor reordered, so an id stays good while its drawing order may change. Ids say
 * nothing about order: the first added name gets id 4 even if it draws below "Default".
 */
#include "platform/render/sorting_layers.h"

namespace umb {

std::vector<SortingLayers::Layer>& SortingLayers::All() {
  // "Default" has to stay second, because DefaultId() is fixed at 1 and unknown names and ids fall
  // back to it.
  static std::vector<Layer> layers = {{"Background", -100}, {"Default", 0}, {"Foreground", 100}, {"UI", 1000}};
  return layers;
}

int SortingLayers::Add(const std::string& name, int order) {
  auto& all = All();
  for (std::size_t i = 0; i < all.size(); ++i)
    if (all[i].name == name) {
      all[i].order = order;
      return static_cast<int>(i);
    }
  all.push_back({name, order});
  return static_cast<int>(all.size()) - 1;
}

int SortingLayers::IdOf(const std::string& name) {
  auto& all = All();
  for (std::size_t i = 0; i < all.size(); ++i)
    if (all[i].name == name) return static_cast<int>(i);
  return DefaultId();
}

bool SortingLayers::Exists(const std::string& name) {
  for (auto& l : All())
    if (l.name == name) return true;
  return false;
}

// The reference points into the list, so an Add that grows the list can leave it dangling.
const std::string& SortingLayers::NameOf(int id) {
  auto& all = All();
  if (id < 0 || id >= static_cast<int>(all.size())) return all[static_cast<std::size_t>(DefaultId())].name;
  return all[static_cast<std::size_t>(id)].name;
}

int SortingLayers::OrderOf(int id) {
  auto& all = All();
  if (id < 0 || id >= static_cast<int>(all.size())) return all[static_cast<std::size_t>(DefaultId())].order;
  return all[static_cast<std::size_t>(id)].order;
}

std::vector<std::string> SortingLayers::Names() {
  std::vector<std::string> out;
  for (auto& l : All()) out.push_back(l.name);
  return out;
}

}  // namespace umb
