#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace umb {

/// The order of the source folders, read from the `layers` block of docs/architecture.md, and the check that
/// every quoted include of src/, server/ and tools/ follows it: a folder includes only its own layer or layers
/// below, no folders include each other in a circle, and every folder has a place in the order.
class IncludeOrder {
 public:
  struct Layer {
    std::string name;
    std::vector<std::string> folders;  // relative to the tree's root, '/'-separated, no trailing '/'
  };
  struct Violation {
    std::string file;  // relative to the tree's root
    int line = 0;
    std::string message;
  };

  /// The first fenced block tagged `layers`: one layer a line, the highest first, its name then its folders.
  /// A folder belongs to the layer of its longest listed prefix. Nothing when the block is missing or empty.
  static std::optional<IncludeOrder> FromMarkdown(const std::string& text, std::string& error);
  static std::optional<IncludeOrder> FromFile(const std::filesystem::path& markdown, std::string& error);

  /// Scans src/, server/ and tools/ below `root` (symbolic links are not followed). Includes that resolve to no
  /// file of the tree (system and generated headers) are not judged.
  std::vector<Violation> Check(const std::filesystem::path& root) const;

  const std::vector<Layer>& layers() const { return _layers; }
  /// Index into layers() (0 is the highest), or -1 for a folder in no layer.
  int LayerOf(const std::string& folder) const;

 private:
  std::vector<Layer> _layers;
};

}  // namespace umb
