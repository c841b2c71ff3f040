#pragma once
#include "platform/physics/physics_types.h"

namespace umb {

/// Physics layers of the play scene (name -> number) and the character's tuning, in one place.
/// Level data and the objects' templates use these numbers, so they never change meaning.
namespace PlayLayers {
constexpr int Default = 0;
/// Tile walls and floors: the character turns at them and stands on them; touching plays the wall sound.
constexpr int Wall = 8;
/// Solid level objects (blocks, moving platforms' bodies): they count as wall and ground as well.
constexpr int WallObject = 9;
/// The living character.
constexpr int Player = 10;
/// The character while dead or between portals (`layerDefault`): nothing reacts to it.
constexpr int PlayerDead = 11;
/// Triggers that act on the character (enemies, goal, portals, checkpoints, keys, jumpers).
constexpr int Item = 12;
/// The character's wall-hit trigger: it reaches ahead of the body, so it meets walls only; a spike it reaches
/// must not count as touched.
constexpr int WallProbe = 13;

constexpr LayerMask WhatIsWall = LayerBit(Wall) | LayerBit(WallObject);
}  // namespace PlayLayers

/// The character's template values, chosen for a tight, fair feel at 60 frames per second with the engine's
/// 0.02 s physics step and one tile = 0.64 units.
namespace PlayerTuning {
/// Acceleration while the finger is down: full speed after one second, so a short tap is a small nudge.
constexpr float MoveSpeed = 10.0f;
/// Top speed ~15 tiles/s: fast enough to clear a two-tile gap off a ledge, still readable with a 5-unit view.
constexpr float MaxSpeed = 10.0f;
/// Terminal fall speed: at 15 u/s a 0.02 s step moves 0.3 units, under half the 0.44 collider, so no tunnelling.
constexpr float MaxGravity = 15.0f;
/// Collider side: two thirds of a tile, so one-tile corridors pass with a margin and corners do not snag.
constexpr float BodySize = 0.44f;
/// Radius of the wall and ground probes: small, so a probe only fires at an actual touch, not near a corner.
constexpr float CheckRadius = 0.06f;
/// Wall probe in front of the body: it reaches 0.1 past the edge, so the turn happens on the step of contact.
constexpr float WallCheckX = 0.26f;
/// Ground probe under the body (flipped with gravity through the scale): reaches 0.1 past the feet.
constexpr float GroundCheckY = -0.26f;
/// Wall-hit trigger (PlayerController2): reaches from the body's centre to 0.44 past its front, so a wall enters it
/// at least two physics steps of top speed (2 x 0.2) before the body touches: Box2D reports a sensor contact one
/// step late, and the approach speed must be recorded before the wall probe turns the character and before the
/// solver stops the body. It sits in front only (mirrored with the facing), so a narrow shaft still gives a fresh
/// contact after each turn; it is lower than the body, so floors never enter it.
constexpr float WallTriggerReach = 0.44f;
constexpr float WallTriggerWidth = BodySize / 2 + WallTriggerReach;
constexpr float WallTriggerHeight = 0.3f;
/// Death to respawn: long enough to see the burst and the flash, short enough to keep retries flowing.
constexpr float RespawnDelay = 0.5f;
/// Half height of the view: about 11 tiles tall. With the follow's lag (top speed × smoothing) a runner at top speed
/// still sees 5.4 units, over half a second, of the way ahead: time to see a hazard and react to it.
constexpr float CameraSize = 3.6f;
/// Follow smoothing: tight, so the lag at top speed (0.8 units) does not eat the view ahead.
constexpr float CameraSmoothTime = 0.08f;
/// Width over height of the view as the game's rules see it (camera limits, the start pan, off-screen culling),
/// whatever the window's shape: a level plays the same in any window, headless, in the tools and on the server.
constexpr float ViewAspect = 16.0f / 9.0f;
/// Portal spin and shrink speeds: the goal animation lasts one second.
constexpr float PortalRotateSpeed = 360.0f;
constexpr float PortalScaleSpeed = 1.0f;
}  // namespace PlayerTuning

}  // namespace umb
