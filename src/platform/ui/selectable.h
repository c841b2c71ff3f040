#pragma once
#include <vector>

#include "platform/engine/component.h"
#include "platform/ui/pointer_event_data.h"

namespace umb {

class Graphic;

/// Raised when the event system's selection (keyboard focus) arrives or leaves.
class ISelectHandler {
 public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect() {}
  virtual void OnDeselect() {}
};

/// Tints of a selectable's target graphic in each state.
struct ColorBlock {
  Rgba normal{1, 1, 1, 1};
  Rgba highlighted{1.12f, 1.12f, 1.12f, 1};
  Rgba pressed{0.72f, 0.72f, 0.72f, 1};
  Rgba selected{1.12f, 1.12f, 1.12f, 1};
  Rgba disabled{0.5f, 0.5f, 0.5f, 0.55f};
  float fadeDuration = 0.08f;  ///< seconds of unscaled time
};

/// Base of every control that takes touches and keyboard focus: interactable flag, state tints, navigation.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler {
 public:
  enum class State { Normal, Highlighted, Pressed, Selected, Disabled };

  bool interactable = true;
  /// The graphic tinted by state; the object's own graphic when not set.
  Ref<Graphic> targetGraphic;
  ColorBlock colors;
  /// Arrow keys stop here (false keeps a control out of keyboard navigation).
  bool navigable = true;

  /// Interactable, and no canvas group above switches interaction off.
  bool IsInteractable() const;
  State currentState() const;
  bool isPressed() const { return _pressed && _inside; }

  /// Enter / gamepad A on the selected control.
  virtual void OnSubmit() {}
  /// Keyboard navigation: the selectable the arrow leads to, or nothing. dir is (±1, 0) or (0, ±1), y up.
  Selectable* FindSelectable(Vec2 dir) const;
  /// Every active selectable, in creation order.
  static const std::vector<Selectable*>& AllSelectables();

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void OnSelect() override { _selected = true; }
  void OnDeselect() override { _selected = false; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  /// Jumps the tint to the current state (no fade).
  void ApplyStateNow();

 private:
  Rgba TargetTint() const;
  bool _pressed = false;
  bool _inside = false;
  bool _selected = false;
  Rgba _tint{1, 1, 1, 1};
};

}  // namespace umb
