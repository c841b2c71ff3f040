#include "ui/anim/ui_alpha.h"

#include "platform/engine/game_object.h"
#include "platform/ui/graphic.h"

namespace umb {

// A missing or destroyed root gives an empty list, so setting an alpha on it does nothing.
std::vector<Ref<Graphic>> CollectUiRenderers(GameObject* root) {
  if (!NotDestroyed(root)) return {};
  std::vector<Ref<Graphic>> out;
  for (Graphic* g : root->GetComponentsInChildren<Graphic>(true)) out.emplace_back(g);
  return out;
}

void SetUiAlpha(const std::vector<Ref<Graphic>>& renderers, float alpha) {
  for (const auto& ref : renderers)
    if (Graphic* g = ref.Get()) g->color.a = alpha;
}

// Walks the hierarchy on every call; the fades collect the list once and reuse it for each step.
void SetUiAlpha(GameObject* root, float alpha) { SetUiAlpha(CollectUiRenderers(root), alpha); }

}  // namespace umb
