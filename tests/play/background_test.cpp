/*
 * Moves the main camera by hand and checks that a background layer follows at half the distance,
 * and that a line's width in its material grows with distance and falls back to its starting
 * value.
 */
#include <gtest/gtest.h>

#include "platform/render/sprite_renderer.h"
#include "play/background_move_controller.h"
#include "play/distance_scaling.h"
#include "play/render_bridge.h"
#include "play/smooth_follow_camera2d.h"
#include "play_fixture.h"

namespace umb::test {
namespace {

TEST_F(PlayFixture, BackgroundLayersFollowTheCameraAtTheirRatioAndLinesWidenWithDistance) {
  StartOn(FlatLevel());
  GameObject* cam = RenderBridge::MainCamera();
  // The follow component would otherwise move the camera itself and upset the positions set here.
  cam->GetComponent<SmoothFollowCamera2D>()->setEnabled(false);
  cam->transform()->setPosition({0, 0, -10});

  GameObject* layer = GameObject::Create("Layer");
  layer->AddComponent<BackgroundMoveController>();
  GameObject* target = GameObject::Create("Line");
  target->transform()->setPosition({5, 0, 0});
  target->AddComponent<SpriteRenderer>()->material().SetFloat("_LineSize", 0.1f);
  auto* scaling = GameObject::Create("Scaler")->AddComponent<DistanceScaling>();
  scaling->renderObject = target;
  scaling->minDistance = 1;
  scaling->maxDistance = 10;
  scaling->scalingAmount = 2;
  // This frame runs with the camera still at the origin, so (4, -2) below is the whole move.
  Frames(1);

  cam->transform()->setPosition({4, -2, -10});
  Frames(1);
  EXPECT_NEAR(layer->transform()->position().x, 2, 1e-4f) << "half the camera's move, the same way";
  EXPECT_NEAR(layer->transform()->position().y, -1, 1e-4f);
  // The 0.5 matches the line's x of 5 over maxDistance 10; scalingAmount 2 times that is added to
  // the starting 0.1, giving 1.1.
  EXPECT_NEAR(target->GetComponent<SpriteRenderer>()->material().GetFloat("_LineSize"), 0.1f + 2 * 0.5f, 1e-4f);
  target->transform()->setPosition({0.5f, 0, 0});
  Frames(1);
  EXPECT_NEAR(target->GetComponent<SpriteRenderer>()->material().GetFloat("_LineSize"), 0.1f, 1e-4f)
      << "nearer than the minimum distance: the starting width";
}

}  // namespace
}  // namespace umb::test
