#pragma once
// The shared value records (Vec2, Vec3, Vec2i, BoundsBox, Rgba) are the engine's own; game code includes this.
#include "platform/engine/math_types.h"
