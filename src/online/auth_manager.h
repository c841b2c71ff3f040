#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/backend/backend.h"
#include "platform/engine/component.h"

namespace umb {

/// The player's online identity: UserId ("g" + the game-services player id, what the server functions are
/// told) and the backend sign-in state. The backend's anonymous account only authorises the calls; its id
/// is never sent as the player. UserId and name are stored, so a later run signs in silently.
class AuthManager : public Component {
 public:
  using BoolCallback = std::function<void(bool)>;

  /// The live manager; made (kept across scenes) when there is none.
  static AuthManager& Instance();
  static AuthManager* Live();

  /// Game-services sign-in when needed, then the backend; the callback gets the backend's outcome.
  void Login(BoolCallback callback);
  /// From the stored identity, without the game services; false at once when none is stored.
  void LoginSiliently(BoolCallback callback);
  /// "g" + the signed-in game-services player id; empty when no one is signed in there.
  static std::string GetUserId();
  /// UserId = the stored user id.
  void UpdateUserId();
  void Logout();

  /// True only with a backend account and a user id.
  bool LoggedIn() const { return _loggedIn && !UserId.empty(); }
  void SetLoggedIn(bool value) { _loggedIn = value; }

  std::string DisplayName;
  std::string UserId;

  /// The backend's account changed (also called once by Initialize).
  void AuthStateChanged(const std::optional<BackendAccount>& account);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void Initialize();
  void LoginAnonymous(BoolCallback callback);
  Backend* Auth() const;

  static inline AuthManager* _instance = nullptr;
  bool _loggedIn = false;
  bool _initialized = false;
  Backend* _auth = nullptr;
  int _listenerId = 0;
  std::optional<BackendAccount> _user;
};

}  // namespace umb
