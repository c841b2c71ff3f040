#pragma once
#include <string>

#include "platform/engine/math_types.h"

namespace umb {

class Transform;

/// A copy of an effect template at a place and turn (nothing when the template is missing).
void SpawnEffect(const std::string& templatePath, Vec3 position, Vec3 eulerAngles, Transform* parent = nullptr);

}  // namespace umb
