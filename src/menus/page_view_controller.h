#pragma once
#include <vector>

#include "platform/engine/component.h"
#include "platform/ui/pointer_event_data.h"

namespace umb {

class RectTransform;

/// A snapping row of items: the item nearest the centre marker is the current one and is drawn largest;
/// when the row is let go it glides until that item sits on the centre. Put it on the element that takes
/// the drags (the panel or a view around it): dragging moves the panel.
class PageViewController : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  std::vector<Ref<RectTransform>> buttons;
  RectTransform* center = nullptr;
  RectTransform* panel = nullptr;
  float bounceTime = 5;
  float minScale = 1;
  float centerScale = 1;
  float scaleSpeed = 0.001f;
  bool isDragging = false;
  int buttonCount = 0;
  int currentPageIndex = 0;

  void StartDrag() { isDragging = true; }
  void EndDrag() { isDragging = false; }

  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void Start() override;
  void Update() override;
};

}  // namespace umb
