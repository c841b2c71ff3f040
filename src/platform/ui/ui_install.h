#pragma once

namespace umb {

/// Wires the interface into the running engine: adds the EventSystem (once) and, when a RenderSystem exists,
/// registers the canvases as its overlay (under the immediate-mode fader). Call after the RenderSystem is added.
void InstallInterface();

}  // namespace umb
