/*
 * Keeps at most one requested ghost in a function-local static, so a later Set replaces the
 * earlier one whatever its level. For hands out a copy and leaves the request in place, so the
 * same level finds it again until Clear or another Set.
 */
#include "play/ghost_request.h"

#include "play/local_runs.h"

namespace umb {
namespace {

struct Pending {
  std::string key;
  GhostRequest::Ghost ghost;
};
std::optional<Pending>& Current() {
  static std::optional<Pending> current;
  return current;
}

}  // namespace

void GhostRequest::Set(const std::string& levelKey, GhostPath path, std::string name) {
  Current() = Pending{levelKey, Ghost{std::move(path), std::move(name)}};
}

void GhostRequest::Clear() { Current().reset(); }

std::optional<GhostRequest::Ghost> GhostRequest::For(const std::string& levelKey) {
  if (levelKey.empty()) return std::nullopt;
  if (Current() && Current()->key == levelKey) return Current()->ghost;
  // Other levels get no ghost unless one was set for exactly their key.
  if (levelKey[0] != 'b') return std::nullopt;
  if (auto best = LocalRuns::Best(levelKey)) return Ghost{std::move(best->path), "YOUR BEST"};
  return std::nullopt;
}

}  // namespace umb
