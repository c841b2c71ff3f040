/*
 * Sets a line width each frame from the distance to renderObject, counted from initialSize so that
 * changes do not pile up. With initialSize 1, scalingAmount 2 and maxDistance 10, a distance of 5
 * gives 2.
 */
#include "play/distance_scaling.h"

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "play/render_bridge.h"

namespace umb {

void DistanceScaling::Start() {
  RenderBridge::GetMaterialFloat(renderObject, "_LineSize", lineSize);
  initialSize = lineSize;
}

void DistanceScaling::Update() {
  if (!IsAlive(renderObject)) return;
  dist = (renderObject->transform()->position() - transform()->position()).Length();
  normalizedDistance = dist < minDistance ? 0 : (maxDistance != 0 ? dist / maxDistance : 0);
  scaledAmount = scalingAmount * normalizedDistance;
  scaledSize = initialSize + scaledAmount;
  lineSize = scaledSize;
  RenderBridge::SetMaterialFloat(renderObject, "_LineSize", lineSize);
}

}  // namespace umb
