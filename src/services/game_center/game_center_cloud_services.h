#pragma once
#include "services/cloud/cloud_save_services.h"

namespace umb {

/// The cloud save's sign-in through the platform game services (GameCenterHelper); the rest stays unconnected
/// until the app adds it.
class GameCenterCloudServices : public CloudSaveServices {
 public:
  bool IsSignedIn() const override;
  void SignIn(std::function<void(bool success)> done) override;
  std::string PlayerId() const override;
};

}  // namespace umb
