#pragma once

namespace umb {

/// Registers the level template "Levels/World1/EditLevel" and the object templates of the item catalogue
/// ("LevelObjects/..."). A template already registered under a path (a fuller one from the play side) is kept.
class LevelTemplates {
 public:
  static void Register();
};

}  // namespace umb
