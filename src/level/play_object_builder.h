#pragma once
#include <string>

#include "level/object_builder.h"

namespace umb {

/// Builder of the play scene: trigger areas from its template, no editor parts.
class PlayObjectBuilder : public ObjectBuilder {
 public:
  explicit PlayObjectBuilder(std::string triggerTemplate = "LevelObjects/MoveTrigger")
      : _triggerTemplate(std::move(triggerTemplate)) {}
  GameObject* CreateMoveTrigger(Transform* parent) override;

 private:
  std::string _triggerTemplate;
};

}  // namespace umb
