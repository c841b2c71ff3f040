#pragma once
#include <string>
#include <vector>

#include "platform/engine/math_types.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/tween/tween.h"
#include "ui/dialogs/dialog.h"

namespace umb {

class Button;
class FreeOrbButton;
class Text;

/// The orb shop: the balance, the free-orb button (a rewarded video for orbs) and a back button. Its entries
/// slide and fade in one after the other and out in reverse, on real time.
class ShopDialog : public Dialog {
 public:
  static constexpr const char* kTemplatePath = "Dialogs/ShopDialog";
  static constexpr float kSlideTime = 0.4f;
  static constexpr float kSlideDistance = 50;
  static constexpr float kStepDelay = 0.05f;
  static constexpr float kHideReportAfter = 1.0f;

  /// Created from the template, stacked and shown; null when the template is missing. Callers then set the
  /// analytics scene (SetScene).
  static ShopDialog* ShowDialog();

  void Show() override;
  void Hide() override;
  ShopDialog* SetScene(const std::string& scene);
  const std::string& sceneName() const { return _sceneName; }
  void UpdateOrbCount();
  /// Shows a notice after `delayTime` seconds of real time (at once for 0 or less), while the shop exists.
  void ShowNotice(const std::string& message, float delayTime);

  void OnButtonFreeTouched();
  void DoTouchBack();

  bool waitingForVideo() const { return _waitingForVideo; }
  /// The entries in walking order (the free-orb button, then the back button).
  std::vector<GameObject*> Entries() const;

  // Parts of the template.
  Ref<FreeOrbButton> _buttonFree;
  Ref<GameObject> _title;
  Ref<Button> _backBtn;
  Text* _orbCountLabel = nullptr;
  Ref<GameObject> _panel;

  void Start() override;
  void OnDestroy() override;

  static GameObject* BuildTemplate(Transform* parent);

 private:
  struct Slide {
    Ref<GameObject> object;
    Vec2 home;
  };
  void OnVideoResult(bool rewarded);
  void Animate(bool showing);
  void KillAnimations();
  Routine NoticeAfter(std::string message, float delayTime);
  /// Where each moving object rests (read once, before its first slide).
  Vec2 Home(GameObject* object);

  std::string _sceneName = "menu_scene";
  bool _waitingForVideo = false;
  std::vector<Slide> _homes;
  std::vector<TweenPtr> _tweens;
};

}  // namespace umb
