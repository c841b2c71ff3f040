/*
 * Builds and runs the form that signs a player in or creates an account with the game services. A
 * submit checks name and password locally, locks the form and passes them on; a failure unlocks it
 * with a message, a success records the result and hides the window. The caller is not told at
 * once: ShowDialog hooks the hiding of the window, so a success and a cancel both reach the
 * callback and the added listeners from there.
 */
#include "services/game_center/sign_in_dialog.h"

#include <cctype>

#include "persistence/user_default.h"
#include "platform/engine/game_object.h"
#include "platform/input/input.h"
#include "platform/log/debug.h"
#include "platform/services/game_services.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/segmented_control.h"
#include "platform/ui/text.h"
#include "platform/ui/text_field.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/ui_style.h"
#include "services/game_center/game_center_helper.h"
#include "ui/audio/audio_manager.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/dialogs/ui_builder.h"
#include "ui/dialogs/ui_icons.h"

namespace umb {

namespace {

// Length is counted in bytes: "al" is too short, "al_7" passes, "al 7" fails on the space. The
// loop variable is unsigned because std::isalnum is undefined for negative values other than EOF,
// which a plain char could hold.
bool ValidName(const std::string& name) {
  if (name.size() < 3 || name.size() > 32) return false;
  for (unsigned char c : name)
    if (!(std::isalnum(c) || c == '_' || c == '-' || c == '.')) return false;
  return true;
}

std::string FailureText(GameServices& gs, SignInDialog::Mode mode) {
  using F = GameServices::SignInFailure;
  switch (gs.LastSignInFailure()) {
    case F::NameTaken: return "That name is already taken.\nChoose another one, or sign in if it is yours.";
    case F::WrongPassword:
      return mode == SignInDialog::Mode::SignIn ? "Wrong player name or password." : "Wrong password.";
    case F::NoServer: return "No connection to the game server.\nCheck your connection and try again.";
    case F::None:
    // These two kinds have no fixed text and go on to the message supplied by the services.
    case F::Rejected: break;
  }
  std::string why = gs.LastSignInMessage();
  if (why.empty()) return "Sign-in failed. Please try again.";
  // The empty message has returned already, so why[0] exists. A message "account locked" comes out
  // as "Account locked."
  why[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(why[0])));
  return why + ".";
}

}  // namespace

SignInDialog* SignInDialog::ShowDialog(ResultCallback callback) {
  auto* d = DialogManager::GetOrCreate().CreateDialog<SignInDialog>(kTemplatePath);
  if (!d) return nullptr;
  d->_callback = std::move(callback);
  // Runs after the window has hidden. The result is what Finished stored, so a window closed by
  // CANCEL reports no sign-in.
  d->OnDialogDidHide([d] {
    bool ok = d->_signedIn;
    // Moved out before anything is called, so a callback that adds another listener cannot disturb
    // the loop below.
    auto listeners = std::move(d->_listeners);
    // The exchange empties the stored callback before calling it, so it cannot run a second time.
    if (d->_callback) std::exchange(d->_callback, nullptr)(ok);
    for (auto& l : listeners)
      if (l) l(ok);
  });
  // The name of the last signed-in player, to sign in again with the password alone.
  if (d->_nameField) d->_nameField->SetText(UserDefault::GetUserName());
  d->Show();
  return d;
}

SignInDialog* SignInDialog::Current() {
  // Uses Instance() and accepts null, so that asking for the open window does not create a
  // manager.
  DialogManager* m = DialogManager::Instance();
  if (!m) return nullptr;
  // A window that is already hiding is passed over: its listeners are about to be called or have
  // been, and a request added now could stay unanswered. Login then opens a new window.
  for (Dialog* dialog : m->dialogs())
    if (auto* s = dynamic_cast<SignInDialog*>(dialog); s && !s->isHiding()) return s;
  return nullptr;
}

void SignInDialog::AddResultListener(ResultCallback listener) { _listeners.push_back(std::move(listener)); }

const std::string& SignInDialog::Message() const {
  static const std::string kEmpty;
  return _messageText ? _messageText->text : kEmpty;
}

void SignInDialog::SetMode(Mode mode) {
  _mode = mode;
  if (_modeControl && _modeControl->selectedIndex() != static_cast<int>(mode))
    _modeControl->SetSelectedIndex(static_cast<int>(mode), false);
  if (_submitButton)
    if (Text* t = _submitButton->GetComponentInChildren<Text>(true))
      t->SetText(mode == Mode::SignIn ? "SIGN IN" : "CREATE");
  // Also replaces an error left over from the other mode.
  ShowMessage(mode == Mode::SignIn ? "Sign in with your player name." : "Pick a name other players will see.", false);
}

void SignInDialog::ShowMessage(const std::string& message, bool error) {
  if (!_messageText) return;
  _messageText->SetText(message);
  _messageText->color = error ? UiStyle::kAccentBad : UiStyle::kTextDim;
}

// Locks the submit button, the mode switch and dismissal while a request runs. The cancel button
// keeps its look, but its handler ignores touches while _busy is set.
void SignInDialog::SetBusy(bool busy) {
  _busy = busy;
  if (_submitButton) _submitButton->interactable = !busy;
  if (_modeControl) _modeControl->SetInteractable(!busy);
  CanDismiss = !busy;
}

void SignInDialog::OnButtonSubmitTouched() {
  // The _busy test is needed besides the disabled button, because the Enter key in the password
  // field calls this directly.
  if (_busy || _hiding) return;
  AudioManager::playSound(SoundType::CLICK);
  std::string name = _nameField ? _nameField->text() : "";
  std::string password = _passwordField ? _passwordField->text() : "";
  if (!ValidName(name)) {
    ShowMessage("A player name has 3 to 32 characters:\nletters, digits, '_', '-' or '.'.", true);
    return;
  }
  // Both limits are inclusive and count bytes, so 6 and 128 are accepted.
  if (password.size() < 6 || password.size() > 128) {
    ShowMessage("A password has 6 to 128 characters.", true);
    return;
  }
  GameServices* gs = GameCenterHelper::Services();
  if (!gs) {
    ShowMessage("No connection to the game server.\nCheck your connection and try again.", true);
    return;
  }
  // Comes after all the early returns, which would otherwise leave the form locked, and before the
  // request, whose answer unlocks it again.
  SetBusy(true);
  ShowMessage(_mode == Mode::SignIn ? "Signing in..." : "Creating your player...", false);
  // The answer may come after this window is gone; `self` lets `done` find that out before it
  // touches a member.
  Ref<Dialog> self = this;
  Mode mode = _mode;
  auto done = [this, self, mode](bool ok) {
    if (!IsAlive(self)) return;  // closed by a scene change meanwhile
    // Looked up again since the services may have been removed while waiting; the general text is
    // used then.
    GameServices* services = GameCenterHelper::Services();
    if (ok) {
      Finished(true);
      return;
    }
    SetBusy(false);
    ShowMessage(services ? FailureText(*services, mode) : "Sign-in failed. Please try again.", true);
  };
  if (mode == Mode::SignIn)
    gs->SignIn(name, password, done);
  else
    gs->CreateAccount(name, password, done);
}

void SignInDialog::Finished(bool ok) {
  // Has to be set before Hide, because the handler installed by ShowDialog reads it to answer the
  // callback and the listeners.
  _signedIn = ok;
  SetBusy(false);
  if (ok) ShowMessage("Signed in.", false);
  Hide();
}

void SignInDialog::OnButtonCancelTouched() {
  if (_busy || _hiding) return;
  AudioManager::playSound(SoundType::CLICK);
  Hide();
}

GameObject* SignInDialog::BuildTemplate(Transform* parent) {
  GameObject* root = UiBuilder::Centered("SignInDialog", parent, {0, 0}, {640, 500});
  UiBuilder::DressPanel(root, {0.20f, 0.82f, 1.0f, 0.55f});
  root->transform()->setLocalScale({0, 0, 1});
  auto* d = root->AddComponent<SignInDialog>();
  Transform* t = root->transform();

  GameObject* title = UiBuilder::Rect("Title", t, {0, 1}, {1, 1}, {0.5f, 1}, {0, -26}, {-80, 48});
  UiBuilder::AddText(title, "GAME SERVICES", 34, UiStyle::kText, TextAlignH::Center, TextAlignV::Middle, true);

  // "Sign in" must stay the first label, since the handler below maps index 0 to that mode.
  d->_modeControl = UiFactory::CreateSegmentedControl(t, {"Sign in", "New player"}, {420, 50}, "Mode");
  UiBuilder::RT(d->_modeControl->gameObject())->anchoredPosition = {0, 136};
  d->_modeControl->onValueChanged.AddListener([d](int index) {
    AudioManager::playSound(SoundType::CLICK);
    d->SetMode(index == 0 ? Mode::SignIn : Mode::Create);
  });

  auto label = [t](const std::string& name, const std::string& text, float y) {
    // The label's left edge is at -56 - 200 = -256, 4 units inside the field's edge at -260. A
    // change of either width needs a new x.
    GameObject* o = UiBuilder::Centered(name, t, {-56, y}, {400, 30});  // left edge on the fields' text
    UiBuilder::AddText(o, text, 22, UiStyle::kTextDim, TextAlignH::Left, TextAlignV::Middle);
  };
  label("NameLabel", "Player name", 86);
  d->_nameField = UiFactory::CreateTextField(t, "3 to 32 letters or digits", {520, 56}, "NameField");
  UiBuilder::RT(d->_nameField->gameObject())->anchoredPosition = {0, 46};
  // Same upper limit as in ValidName; the lower limit and the allowed characters are tested on
  // submit only.
  d->_nameField->characterLimit = 32;
  label("PasswordLabel", "Password", -2);
  d->_passwordField = UiFactory::CreateTextField(t, "at least 6 characters", {520, 56}, "PasswordField");
  UiBuilder::RT(d->_passwordField->gameObject())->anchoredPosition = {0, -42};
  d->_passwordField->contentType = TextField::ContentType::Password;
  d->_passwordField->characterLimit = 128;
  // Enter in the last field sends the form, as the main button would (Tab moves between the fields).
  d->_passwordField->onEndEdit.AddListener([d](const std::string&) {
    // The key test keeps other ways of ending the edit, such as Tab, from sending the form.
    if (Input::GetKeyDown(KeyCode::Return)) d->OnButtonSubmitTouched();
  });

  GameObject* msg = UiBuilder::Centered("Message", t, {0, -112}, {560, 64});
  d->_messageText = UiBuilder::AddText(msg, "", 22, UiStyle::kTextDim, TextAlignH::Center, TextAlignV::Middle);
  d->_messageText->lineSpacing = 1.1f;

  d->_cancelButton = UiBuilder::TextButton("ButtonCancel", t, {-140, -192}, {230, 68}, "CANCEL",
                                           UiStyle::kTrackOff, 26);
  if (Text* ct = d->_cancelButton->GetComponentInChildren<Text>(true)) ct->color = UiStyle::kText;
  d->_submitButton = UiBuilder::TextButton("ButtonSubmit", t, {140, -192}, {230, 68}, "SIGN IN", UiStyle::kAccent, 26);
  d->_cancelButton->onClick.AddListener([d] { d->OnButtonCancelTouched(); });
  d->_submitButton->onClick.AddListener([d] { d->OnButtonSubmitTouched(); });
  // Comes last because it writes to the submit button and the message text, and would silently
  // skip them if they were not made yet.
  d->SetMode(Mode::SignIn);
  return root;
}

}  // namespace umb
