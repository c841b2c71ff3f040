#pragma once
#include <vector>

namespace umb {

class GameObject;
class Graphic;

/// The interface renderers at and below an element (inactive ones too, so a later show keeps the alpha).
std::vector<Graphic*> CollectUiRenderers(GameObject* root);
/// Sets the opacity of each renderer's own colour.
void SetUiAlpha(const std::vector<Graphic*>& renderers, float alpha);
void SetUiAlpha(GameObject* root, float alpha);

}  // namespace umb
