#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math_types.h"

namespace umb {

class RenderContext;

/// Named values of a renderer's look (line sizes, texture offsets) that effects animate; "_MainTex" offsets are
/// honoured by sprite renderers, other names are for the game's own components to read.
struct MaterialValues {
  std::map<std::string, float> floats;
  std::map<std::string, Vec2> textureOffsets;
  void SetFloat(const std::string& name, float v) { floats[name] = v; }
  float GetFloat(const std::string& name, float fallback = 0) const {
    auto it = floats.find(name);
    return it == floats.end() ? fallback : it->second;
  }
  bool HasFloat(const std::string& name) const { return floats.count(name) != 0; }
  void SetTextureOffset(const std::string& name, Vec2 v) { textureOffsets[name] = v; }
  Vec2 GetTextureOffset(const std::string& name = "_MainTex") const {
    auto it = textureOffsets.find(name);
    return it == textureOffsets.end() ? Vec2{} : it->second;
  }
};

/// Base of everything drawn in the world. Active, enabled renderers are drawn by every camera that sees them,
/// sorted by sorting layer, order in layer, then from far (high z) to near.
class Renderer : public Component {
 public:
  ~Renderer() override;

  int sortingLayerID() const { return _sortingLayer; }
  void setSortingLayerID(int id) { _sortingLayer = id; }
  const std::string& sortingLayerName() const;
  /// Unknown names fall back to "Default".
  void setSortingLayerName(const std::string& name);
  int sortingOrder() const { return _sortingOrder; }
  void setSortingOrder(int order) { _sortingOrder = order; }

  /// Whether the main camera saw this renderer when the last frame was drawn (false while disabled).
  bool isVisible() const { return _visibleIn != 0 && _visibleIn == s_visibilityPass; }
  /// World-space box of what this renderer draws.
  virtual BoundsBox bounds() const = 0;
  /// True when the bounds change only with the transform or through BoundsChanged (then the visibility pass
  /// keeps the renderer in its index instead of looking at it every frame).
  virtual bool boundsFollowTransform() const { return false; }

  /// Lit renderers are darkened by the level's darkness layer; unlit ones (glows, world text) are drawn after it.
  bool lit() const { return _lit; }
  void setLit(bool lit) { _lit = lit; }

  MaterialValues& material() { return _material; }
  const MaterialValues& material() const { return _material; }

  virtual void Draw(RenderContext& context) = 0;

  void OnEnable() override;
  void OnDisable() override;

  /// Every active and enabled renderer, in the order they were switched on.
  static const std::vector<Renderer*>& All();
  /// When renderers were switched on relative to each other (later is larger); ties in drawing keep it.
  std::uint64_t enableOrder() const { return _enableOrder; }

 protected:
  /// Subclasses whose bounds follow their transform call this when something else of theirs changes them.
  void BoundsChanged();

 private:
  friend class RenderSystem;
  friend class VisibilityIndex;
  friend class ViewWatch;
  int _sortingLayer = 1;
  int _sortingOrder = 0;
  // The visibility pass this renderer was last seen in (a pass numbers itself; nothing is reset per renderer).
  std::uint64_t _visibleIn = 0;
  static inline std::uint64_t s_visibilityPass = 0;
  bool _lit = true;
  bool _registered = false;
  MaterialValues _material;
  std::uint64_t _enableOrder = 0;
  std::size_t _slot = 0;
  // The visibility index's bookkeeping.
  bool _indexed = false;
  int _changedSlot = -1, _alwaysSlot = -1;
  int _cellX0 = 0, _cellY0 = 0, _cellX1 = -1, _cellY1 = -1;
  std::uint64_t _queryStamp = 0;
  // How many view watches follow this renderer (they hear of its changes of look and of its end).
  mutable int _viewFollowers = 0;
};

}  // namespace umb
