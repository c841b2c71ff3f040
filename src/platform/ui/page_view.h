#pragma once
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/ui/pointer_event_data.h"

namespace umb {

class GameObject;
class RectTransform;

/// A horizontal pager: pages side by side in `content`, one viewport wide each; a drag moves them and the
/// release glides, with an ease-out, to the nearest page (a quick flick goes one page on). Runs on real time.
class PageView : public Component,
                 public IInitializePotentialDragHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
 public:
  RectTransform* content = nullptr;
  /// Distance between page centres; 0 means the viewport's width.
  float pageSpacing = 0;
  /// Seconds of the glide to a page.
  float snapDuration = 0.3f;
  /// A release faster than this (canvas units per second) turns one page in its direction.
  float flickSpeed = 600;
  /// Pages shrink by this fraction per page of distance from the centre, down to minPageScale.
  float pageScaleFalloff = 0;
  float minPageScale = 1;

  /// A glide toward a different page begins (with that page).
  Event<int> onStartChangePage;
  /// The view came to rest on a different page.
  Event<int> onPageChanged;

  /// Puts `page` (an interface element) after the others and sizes it to one page.
  void AddPage(GameObject* page);
  void RemoveAllPages(bool destroy = true);
  int pageCount() const;
  /// The page nearest the centre (rounded), or the glide's target while it runs.
  int currentPage() const;
  /// Where the view is, in pages (fractions between pages).
  float scrollPosition() const;
  void GoToPage(int page, bool animated = true);
  void SetStartingPage(int page) { GoToPage(page, false); }
  bool isDragging() const { return _dragging; }
  bool isSnapping() const { return _snapping; }

  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void Update() override;
  void Awake() override;
  /// Lays the pages out (also done every frame).
  void LayoutPages();

 private:
  float PageWidth() const;
  float CanvasDeltaX(const PointerEventData& e) const;
  void SetPosition(float pages);
  void Arrive();

  bool _dragging = false;
  bool _snapping = false;
  float _dragStartPos = 0;   // pages
  float _dragStartCursor = 0;
  float _velocity = 0;       // pages per second
  float _lastPos = 0;
  float _snapFrom = 0, _snapElapsed = 0;
  int _target = 0;
  int _reported = 0;
};

}  // namespace umb
