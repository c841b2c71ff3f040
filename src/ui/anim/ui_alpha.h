#pragma once
#include <vector>

#include "platform/engine/ref.h"

namespace umb {

class Graphic;

/// The interface renderers at and below an element (inactive ones too, so a later show keeps the alpha).
std::vector<Ref<Graphic>> CollectUiRenderers(GameObject* root);
/// Sets the opacity of each renderer's own colour (those that are gone are passed over).
void SetUiAlpha(const std::vector<Ref<Graphic>>& renderers, float alpha);
void SetUiAlpha(GameObject* root, float alpha);

}  // namespace umb
