/*
 * Reads an ordered list of layers from a markdown block and checks the quoted includes of a source
 * tree against it. Each scanned file is placed in a layer by its folder, and its includes are
 * resolved to files of the tree and compared by layer index, where a smaller index is a higher
 * layer. Includes that pass become edges of a graph of folders, which is then searched for
 * circles. Input is sorted before the checks, so the same tree gives the same report.
 */
#include "tools/include_check/include_order.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace umb {

namespace fs = std::filesystem;

namespace {

const char* const kScannedRoots[] = {"src", "server", "tools"};

// Also drops a carriage return, so markdown with Windows line ends still matches the block's tag.
std::string Trim(const std::string& s) {
  auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

bool IsSource(const fs::path& p) {
  static const std::set<std::string> kExt = {".h", ".hpp", ".inl", ".cpp", ".cc", ".cxx"};
  return kExt.count(p.extension().string()) > 0;
}

// Compares whole path parts: "src/level" holds "src/level/io" but not "src/levels".
bool IsUnder(const std::string& path, const std::string& folder) {
  return path == folder || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
                            path[folder.size()] == '/');
}

std::string Generic(const fs::path& p) { return p.generic_string(); }

// A relative path that stays inside the root, or empty.
std::string InsideRoot(const fs::path& candidate, const fs::path& root) {
  // This works on the text of the paths alone, so the root has to be absolute and normalised
  // already, as Check makes it.
  fs::path rel = candidate.lexically_normal().lexically_relative(root);
  std::string s = Generic(rel);
  if (s.empty() || s == "." || s.compare(0, 2, "..") == 0) return {};
  return s;
}

struct Include {
  int line;
  std::string text;
};

// The directive must come first on its line, so one behind // is ignored, and so are includes in
// angle brackets.
std::vector<Include> QuotedIncludes(const fs::path& file) {
  static const std::regex kInclude(R"(^\s*#\s*include\s*"([^"]+)\")");
  std::vector<Include> out;
  std::ifstream in(file);
  std::string line;
  int n = 0;
  std::smatch m;
  while (std::getline(in, line)) {
    ++n;
    if (std::regex_search(line, m, kInclude)) out.push_back({n, m[1].str()});
  }
  return out;
}

// One include that stands for a whole folder-to-folder dependency, kept so that a circle can be
// reported at a real file and line.
struct Edge {
  std::string file;
  int line;
  std::string include;
};

// Folders that reach each other through includes, each group sorted, in a stable order (Tarjan's algorithm).
std::vector<std::vector<std::string>> Circles(const std::map<std::string, std::map<std::string, Edge>>& graph) {
  // index is the order of first visit; low is the smallest index found reachable through folders
  // still on the stack.
  std::map<std::string, int> index, low;
  std::set<std::string> onStack;
  std::vector<std::string> stack;
  std::vector<std::vector<std::string>> groups;
  int next = 0;
  std::function<void(const std::string&)> visit = [&](const std::string& v) {
    index[v] = low[v] = next++;
    stack.push_back(v);
    onStack.insert(v);
    if (auto it = graph.find(v); it != graph.end()) {
      for (const auto& [w, edge] : it->second) {
        if (!index.count(w)) {
          visit(w);
          low[v] = std::min(low[v], low[w]);
        } else if (onStack.count(w)) {
          // A visited folder that has left the stack belongs to a finished group and cannot lead
          // back to v, so it must not lower low.
          low[v] = std::min(low[v], index[w]);
        }
      }
    }
    // v closes a group only when nothing below it on the stack was reached. With a -> b -> a, a
    // gets index 0 and b index 1; the edge back lowers low[b] to 0, so b returns here and a then
    // pops both as one group.
    if (low[v] != index[v]) return;
    std::vector<std::string> group;
    std::string w;
    do {
      w = stack.back();
      stack.pop_back();
      onStack.erase(w);
      group.push_back(w);
    } while (w != v);
    // A folder alone is no circle, and includes within one folder are not put in the graph.
    if (group.size() > 1) {
      std::sort(group.begin(), group.end());
      groups.push_back(group);
    }
  };
  for (const auto& [v, edges] : graph)
    if (!index.count(v)) visit(v);
  std::sort(groups.begin(), groups.end());
  return groups;
}

// One way round a circle from its first folder back to it, staying inside the group.
std::vector<std::string> WayRound(const std::vector<std::string>& group,
                                  const std::map<std::string, std::map<std::string, Edge>>& graph) {
  std::set<std::string> members(group.begin(), group.end());
  const std::string& start = group.front();
  std::map<std::string, std::string> cameFrom;
  std::vector<std::string> queue = {start};
  for (std::size_t i = 0; i < queue.size(); ++i) {
    // A copy, because push_back below may reallocate the queue and leave a reference dangling.
    const std::string v = queue[i];
    for (const auto& [w, edge] : graph.at(v)) {
      if (!members.count(w)) continue;
      if (w == start) {
        std::vector<std::string> way = {start};
        // The search is breadth-first, so this is a shortest way back to the start. Walking
        // cameFrom backwards and inserting behind the start restores the forward order: with a ->
        // b -> c -> a, way grows from a to a c, then a b c, and ends as a b c a.
        for (std::string at = v; at != start; at = cameFrom[at]) way.insert(way.begin() + 1, at);
        way.push_back(start);
        return way;
      }
      if (!cameFrom.count(w)) {
        cameFrom[w] = v;
        queue.push_back(w);
      }
    }
  }
  return group;  // not reached: every member of a group lies on a circle through the start
}

}  // namespace

std::optional<IncludeOrder> IncludeOrder::FromMarkdown(const std::string& text, std::string& error) {
  std::istringstream in(text);
  std::string line;
  bool inBlock = false, found = false;
  IncludeOrder order;
  std::set<std::string> seen;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    std::string t = Trim(line);
    if (!inBlock) {
      if (t == "```layers") inBlock = found = true;
      continue;
    }
    // Only the first block is read; everything after its closing fence is ignored.
    if (t.rfind("```", 0) == 0) break;
    if (t.empty()) continue;
    std::istringstream words(t);
    Layer layer;
    words >> layer.name;
    for (std::string folder; words >> folder;) {
      while (!folder.empty() && folder.back() == '/') folder.pop_back();
      // The set spans all layers, and trailing slashes are already gone, so "src/level/" and
      // "src/level" count as the same folder even in different layers.
      if (!seen.insert(folder).second) {
        error = "line " + std::to_string(n) + ": folder " + folder + " is listed twice";
        return std::nullopt;
      }
      layer.folders.push_back(folder);
    }
    if (layer.folders.empty()) {
      error = "line " + std::to_string(n) + ": layer " + layer.name + " lists no folder";
      return std::nullopt;
    }
    order._layers.push_back(std::move(layer));
  }
  if (!found || order._layers.empty()) {
    error = "no ```layers block with at least one layer";
    return std::nullopt;
  }
  return order;
}

std::optional<IncludeOrder> IncludeOrder::FromFile(const fs::path& markdown, std::string& error) {
  std::ifstream in(markdown);
  if (!in) {
    error = "cannot read " + markdown.string();
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  auto order = FromMarkdown(text.str(), error);
  if (!order) error = markdown.string() + ": " + error;
  return order;
}

// With "src" and "src/level" both listed, "src/level/io" matches both and goes to the longer one,
// whichever layer comes first. Ties cannot arise, as two equally long prefixes of one path are the
// same folder and FromMarkdown refuses duplicates.
int IncludeOrder::LayerOf(const std::string& folder) const {
  int best = -1;
  std::size_t bestLength = 0;
  for (std::size_t i = 0; i < _layers.size(); ++i)
    for (const auto& f : _layers[i].folders)
      if (IsUnder(folder, f) && (best < 0 || f.size() > bestLength)) {
        best = static_cast<int>(i);
        bestLength = f.size();
      }
  return best;
}

std::vector<IncludeOrder::Violation> IncludeOrder::Check(const fs::path& rootIn) const {
  const fs::path root = fs::absolute(rootIn).lexically_normal();
  std::vector<std::string> files;
  for (const char* top : kScannedRoots) {
    std::error_code ec;
    if (!fs::is_directory(root / top, ec)) continue;
    for (auto it = fs::recursive_directory_iterator(root / top, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      if (it->is_symlink() || !it->is_regular_file() || !IsSource(it->path())) continue;
      files.push_back(InsideRoot(it->path(), root));
    }
  }
  // Directory iteration has no fixed order. Sorting also decides which include represents an edge,
  // as the first one found is kept.
  std::sort(files.begin(), files.end());

  std::vector<Violation> out;
  std::set<std::string> unplaced;
  std::map<std::string, std::map<std::string, Edge>> graph;
  for (const auto& file : files) {
    const std::string folder = Generic(fs::path(file).parent_path());
    const int from = LayerOf(folder);
    // Reported once per folder, at its first file; the includes of such files are not checked.
    if (from < 0) {
      if (unplaced.insert(folder).second)
        out.push_back({file, 0, "folder " + folder + " has no place in the order of layers"});
      continue;
    }
    graph[folder];
    for (const auto& inc : QuotedIncludes(root / file)) {
      std::string target;
      // The first match wins: the including file's own folder, then src, then the root.
      for (const fs::path& base : {root / folder, root / "src", root}) {
        std::error_code ec;
        if (fs::is_regular_file(base / inc.text, ec)) {
          target = InsideRoot(base / inc.text, root);
          break;
        }
      }
      if (target.empty()) continue;
      const std::string targetFolder = Generic(fs::path(target).parent_path());
      const int to = LayerOf(targetFolder);
      if (to < 0) continue;
      // With from = 2, a target in layer 0 or 1 is refused, while layer 2 itself and those below
      // pass.
      if (to < from) {
        out.push_back({file, inc.line,
                       "includes \"" + inc.text + "\": " + _layers[from].name + " (" + folder + ") may not use " +
                           _layers[to].name + " (" + targetFolder + "), a layer above it"});
        continue;  // a circle through it would only say the same again
      }
      // Upward includes never get here, so a circle in the graph can only run among folders of one
      // layer.
      if (targetFolder != folder) graph[folder].try_emplace(targetFolder, Edge{file, inc.line, inc.text});
    }
  }

  for (const auto& group : Circles(graph)) {
    auto way = WayRound(group, graph);
    std::string text;
    for (const auto& f : way) text += (text.empty() ? "" : " -> ") + f;
    // way ends with its first folder repeated, so the last two entries name the closing edge: for
    // a b c a it is c -> a.
    const Edge& closing = graph.at(way[way.size() - 2]).at(way.back());
    out.push_back({closing.file, closing.line,
                   "includes \"" + closing.include + "\", which closes a circle of folders: " + text});
  }
  return out;
}

}  // namespace umb
