/*
 * Keeps one manager alive across scenes and joins two sign-ins: the game services supply the
 * player id, the backend an anonymous account. Login gets the id and stores it, LoginSiliently
 * reuses the stored one, and both finish in LoginAnonymous. Account changes also arrive through
 * the listener added in Initialize, so _loggedIn is set from both sides.
 */
#include "online/auth_manager.h"

#include "online/online_install.h"
#include "persistence/user_default.h"
#include "platform/engine/game_object.h"
#include "platform/log/debug.h"
#include "platform/services/game_services.h"
#include "services/game_center/game_center_helper.h"

namespace umb {

AuthManager& AuthManager::Instance() {
  if (NotDestroyed(_instance)) return *_instance;
  GameObject* go = GameObject::Create("AuthManager");
  DontDestroyOnLoad(go);
  return *go->AddComponent<AuthManager>();
}

AuthManager* AuthManager::Live() { return NotDestroyed(_instance) ? _instance : nullptr; }

void AuthManager::Awake() {
  // A duplicate leaves before Initialize, so it never subscribes; its OnDestroy then finds no
  // _auth and leaves the live _instance alone.
  if (NotDestroyed(_instance) && _instance != this) {
    Destroy(gameObject());
    return;
  }
  _instance = this;
  DontDestroyOnLoad(gameObject());
  Initialize();
}

void AuthManager::Start() { UpdateUserId(); }

void AuthManager::OnDestroy() {
  // The backend may have been replaced (tests, shutdown); only the one we subscribed to is told.
  if (_auth && OnlineBackend() == _auth) _auth->RemoveAccountListener(_listenerId);
  if (_instance == this) _instance = nullptr;
}

Backend* AuthManager::Auth() const {
  // The remembered pointer is compared, not followed: after a backend swap callers get null and
  // act as if there were none.
  return OnlineBackend() == _auth ? _auth : nullptr;
}

void AuthManager::Initialize() {
  if (_initialized) return;
  if (Backend* backend = OnlineBackend()) {
    _auth = backend;
    _listenerId = _auth->AddAccountListener([this](const std::optional<BackendAccount>& a) { AuthStateChanged(a); });
    // Picks up an account that was signed in before the listener was added; a repeated report is
    // dropped by the equality test in AuthStateChanged.
    AuthStateChanged(_auth->CurrentAccount());
  }
  _initialized = true;
}

std::string AuthManager::GetUserId() {
  GameServices* gs = GameCenterHelper::Services();
  if (!gs || !gs->IsSignedIn() || gs->PlayerId().empty()) return {};
  return "g" + gs->PlayerId();
}

void AuthManager::UpdateUserId() { UserId = UserDefault::GetUserId(); }

void AuthManager::Login(BoolCallback callback) {
  auto backendStep = [this, callback] {
    UserId = GetUserId();
    // Stored before the backend answers, so LoginSiliently can find the id even if the anonymous
    // sign-in fails.
    UserDefault::SetUserId(UserId);
    GameServices* gs = GameCenterHelper::Services();
    DisplayName = gs ? gs->PlayerName() : std::string();
    LoginAnonymous(callback);
  };
  if (GameCenterHelper::IsLoggedIn()) {
    backendStep();
    return;
  }
  Ref self = this;
  GameCenterHelper::Login([this, self, backendStep, callback](bool ok) {
    // The manager may be destroyed while the sign-in is pending; backendStep uses its members, so
    // it must not run then, but the caller still gets its answer.
    if (!IsAlive(self)) {
      if (callback) callback(false);
      return;
    }
    if (ok) backendStep();
    else if (callback) callback(false);
  });
}

void AuthManager::LoginSiliently(BoolCallback callback) {
  std::string stored = UserDefault::GetUserId();
  if (stored.empty()) {
    if (callback) callback(false);
    return;
  }
  UserId = stored;
  DisplayName = UserDefault::GetUserName();
  LoginAnonymous(callback);
}

void AuthManager::LoginAnonymous(BoolCallback callback) {
  Backend* auth = Auth();
  if (!auth) {
    Debug::Log("SignInAnonymouslyAsync encountered an error: no backend");
    if (callback) callback(false);
    return;
  }
  Ref self = this;
  auth->SignInAnonymously([this, self, callback](bool ok, const std::string& error) {
    if (!ok) {
      Debug::Log("SignInAnonymouslyAsync encountered an error: " + error);
      if (callback) callback(false);
      return;
    }
    auto account = OnlineBackend() ? OnlineBackend()->CurrentAccount() : std::nullopt;
    Debug::Log("User signed in successfully: " + (account ? account->displayName : std::string()) + " (" +
               (account ? account->id : std::string()) + ")");
    // The one step here that touches the manager, hence the check; the callback reports the
    // backend's success even if the manager is gone.
    if (IsAlive(self)) _loggedIn = true;
    if (callback) callback(true);
  });
}

void AuthManager::Logout() {
  // The stored user id stays, so a later LoginSiliently can still use it.
  if (Backend* auth = Auth()) auth->SignOut();
}

void AuthManager::AuthStateChanged(const std::optional<BackendAccount>& account) {
  if (account == _user) return;
  _loggedIn = account.has_value();
  // Must come before _user is overwritten, as it logs the old account's id.
  if ((!account || UserId.empty()) && _user) Debug::Log("Signed out " + _user->id);
  _user = account;
  if (_loggedIn && !UserId.empty()) Debug::Log("Signed in " + account->id);
}

}  // namespace umb
