#pragma once
#include "platform/engine/ref.h"
#include "platform/render/renderer.h"

namespace umb {

class GameObject;
class Tilemap;

/// Draws the wall cells of one tilemap (the level's walls), lit, so the darkness hides what no light reaches.
class TilemapView : public Renderer {
 public:
  Ref<Tilemap> map;
  /// Whose wall tiles to draw (AreaLook).
  int area = 0;
  BoundsBox bounds() const override;
  void Draw(RenderContext& context) override;
};

/// Dust that is thrown up by distance run, not by time: an emitting dust system under a standing character
/// stays quiet.
class DustBySpeed : public Component {
 public:
  float particlesPerUnit = 3.5f;
  void Update() override;
};

/// The pictures of level play: what the level builder leaves undrawn (tilemaps, lights, decorations, the
/// background's colour), the darkness of the play scene, and the character's own look and effects.
class LevelView {
 public:
  /// Darkness over the level with a faint blue global light, and the camera that draws it.
  static void SetupScene(GameObject* camera);
  /// Gives every tilemap, light, decoration and background look below `level` its picture (once), and makes
  /// every hazard below it glow (DressHazard).
  static void Dress(GameObject* level);
  /// The looks and hazard glows of one object placed in a level already dressed: no far layer, which belongs to
  /// the level once.
  static void DressPiece(GameObject* piece);
  /// A deadly object shows through the darkness: its pictures are drawn over it, with a faint red halo unless
  /// the object `breaks` (switches its own picture off).
  static void DressHazard(GameObject* hazard, bool breaks);
  /// The glowing character: body with an eye on the running side, glow with its light, dust and landing puffs.
  static void DressPlayer(GameObject* player, GameObject* glow, GameObject* dust, GameObject* landing);
  /// A one-shot burst of additive sparks, destroyed by its template's own timer.
  static void AddBurst(GameObject* effect, Rgba color, int count, float speed, float size, unsigned seed);
  /// Switches the lights under `object` (the character's glow is hidden while dead and between portals).
  static void SetLightsEnabled(GameObject* object, bool on);
  /// A ghost of the character: its body and eye see-through, a faint glow that lights nothing, and `name` above it.
  /// Returns the body, which takes the run's rotation and scale.
  static GameObject* DressGhost(GameObject* ghost, const std::string& name);
  /// A world text for the attempt counter.
  static void DressAttemptText(GameObject* text);
  static void SetAttemptText(GameObject* text, const std::string& value);
  static void SetTextAlpha(GameObject* text, float alpha);
  static float TextAlpha(GameObject* text);
  /// The opacity of the sprites on `object` (a checkpoint's glow).
  static void SetSpriteAlpha(GameObject* object, float alpha);
  /// A level checkpoint: a dim flag that a glow lights while it is the current one.
  static void DressCheckpoint(GameObject* checkpoint, GameObject* glow);

 private:
  static void DressPieces(GameObject* root, int area);
};

}  // namespace umb
