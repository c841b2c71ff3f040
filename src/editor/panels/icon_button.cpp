/*
 * Switches a button's availability and recolours the texts and images found beneath it, skipping
 * the image on its own object; the chosen colour replaces their tint rather than blending with it.
 */
#include "editor/panels/icon_button.h"

#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace umb {

void IconButton::SetInteractable(bool v) {
  _interactable = v;
  if (auto* b = GetComponent<Button>()) b->interactable = v;
  Rgba c = v ? _normalColor : _disaleColor;
  Image* own = GetComponent<Image>();
  for (Text* t : gameObject()->GetComponentsInChildren<Text>(true)) t->tint = c;
  for (Image* i : gameObject()->GetComponentsInChildren<Image>(true))
    if (i != own) i->tint = c;
}

}  // namespace umb
