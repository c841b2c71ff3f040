#pragma once
#include <memory>

namespace umb {

class Backend;
class GameServices;

/// The one place where the app puts the backend and the game services it chose (HTTP or embedded), and where
/// the game's managers find them. Asking before the app installed one is a programming error and throws.
class PlatformServices {
 public:
  static void Install(std::shared_ptr<Backend> backend, std::shared_ptr<GameServices> services);
  static void Uninstall();
  static bool HasBackend();
  static Backend& backend();
  static bool HasGameServices();
  static GameServices& gameServices();
};

}  // namespace umb
