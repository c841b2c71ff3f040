#pragma once
#include "platform/engine/component.h"

namespace umb {

/// Put on a full-screen element that starts with an opaque fill (a menu's backdrop and its hazes): the element
/// and everything below it are drawn once into a kept picture, which is then copied each frame until anything
/// in it changes (a size, a colour, a picture, a text, an element switched on or off). The copy has the very
/// pixels of drawing it all again. Elements that cannot describe their look, masks, and elements that do not
/// cover the screen opaquely are drawn as usual.
class CachedLayer : public Component {};

}  // namespace umb
