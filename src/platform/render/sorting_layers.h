#pragma once
#include <string>
#include <vector>

namespace umb {

/// Named drawing layers: renderers are drawn by their layer's order, then by their order in the layer, then from
/// far to near. Built in, lowest first: "Background", "Default", "Foreground", "UI".
class SortingLayers {
 public:
  /// Adds a layer drawn at `order` (or moves an existing one); returns its id.
  static int Add(const std::string& name, int order);
  /// The id of a layer by name; the "Default" layer's id when there is none.
  static int IdOf(const std::string& name);
  static bool Exists(const std::string& name);
  static const std::string& NameOf(int id);
  /// Drawing order of a layer id; unknown ids draw as "Default".
  static int OrderOf(int id);
  static std::vector<std::string> Names();
  static int DefaultId() { return 1; }

 private:
  struct Layer { std::string name; int order; };
  static std::vector<Layer>& All();
};

}  // namespace umb
