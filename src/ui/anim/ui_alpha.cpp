#include "ui/anim/ui_alpha.h"

#include "platform/engine/game_object.h"
#include "platform/ui/graphic.h"

namespace umb {

std::vector<Graphic*> CollectUiRenderers(GameObject* root) {
  if (!IsAlive(root)) return {};
  return root->GetComponentsInChildren<Graphic>(true);
}

void SetUiAlpha(const std::vector<Graphic*>& renderers, float alpha) {
  for (Graphic* g : renderers)
    if (IsAlive(g)) g->color.a = alpha;
}

void SetUiAlpha(GameObject* root, float alpha) { SetUiAlpha(CollectUiRenderers(root), alpha); }

}  // namespace umb
