#pragma once
#include <functional>
#include <string>

#include "ui/dialogs/dialog.h"

namespace umb {

class Text;

/// Confirms buying an in-level item, with orbs or by watching a rewarded video instead. The answer reaches the
/// result callback once the dialog has hidden.
class BuyItemDialogController : public Dialog {
 public:
  static constexpr const char* kTemplatePath = "Dialogs/BuyItemDialog";
  enum class DialogResult { Cancel = 0, Done = 1, Error = 2, NotEnoughOrb = 3 };
  using ResultCallback = std::function<void(DialogResult)>;

  /// Created from the template, stacked and shown; null when the template is missing.
  static BuyItemDialogController* ShowDialog();

  void SetMessage(const std::string& msg);
  /// Stores the price in orbs and shows it.
  void SetPrice(int price);
  BuyItemDialogController* SetItem(const std::string& item);
  BuyItemDialogController* SetScene(const std::string& scene);
  void SetDialogResultCallback(ResultCallback callback);

  void OnBuyButtonTouched();
  void OnFreeButtonTouched();
  void OnCloseTouched();
  void Hide() override;
  /// The buy dialog tells the player nothing itself.
  void ShowNotice(const std::string& /*message*/, float /*delayTime*/) {}

  int price() const { return _price; }
  DialogResult result() const { return _result; }
  const std::string& itemName() const { return _itemName; }
  const std::string& sceneName() const { return _sceneName; }
  /// A video was started and its result has not arrived yet.
  bool waitingForVideo() const { return _waitingForVideo; }

  // Parts of the template.
  Text* message = nullptr;
  Text* priceLabel = nullptr;
  GameObject* _buttonBuy = nullptr;
  GameObject* _buttonFree = nullptr;
  GameObject* _buttonClose = nullptr;

  void OnDestroy() override;

  static GameObject* BuildTemplate(Transform* parent);

 private:
  void OnVideoResult(bool rewarded);
  void Finish(DialogResult result);

  int _price = 1;
  ResultCallback _callback;
  DialogResult _result = DialogResult::Cancel;
  std::string _itemName;
  std::string _sceneName;
  bool _waitingForVideo = false;
  bool _answered = false;
};

}  // namespace umb
