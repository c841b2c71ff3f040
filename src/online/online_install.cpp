#include "online/online_install.h"

#include "core/flow_services.h"
#include "online/upload_manager.h"

namespace umb {

void InstallOnline() {
  FlowServices::ConnectReadLevelFile([](const std::string& fileName) { return UploadManager::ReadFile(fileName); });
}

}  // namespace umb
