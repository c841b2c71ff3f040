#pragma once

namespace umb {

struct ServiceSet;

/// Registers every scene and template of the game and hands each subsystem's installer the services of `set`
/// it names; a piece `set` lacks becomes its unconnected base first. `set` must outlive the game (until
/// UninstallGameContent). The order matters where a fuller template of one module replaces a plainer one of
/// another (play before level, real scenes before the placeholders).
void RegisterGameContent(ServiceSet& set);

/// Takes the services back from every subsystem and clears the scene and template registries.
void UninstallGameContent();

}  // namespace umb
