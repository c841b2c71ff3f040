/*
 * Connects the cloud save at start-up by registering the confirmation's template and handing on
 * the service and backend pointers; uninstalling clears both pointers but leaves the template
 * registered.
 */
#include "services/cloud/install_cloud_save.h"

#include "platform/engine/scenes.h"
#include "services/cloud/cloud_compare_dialog.h"
#include "services/cloud/user_cloud_helper.h"

namespace umb {

void InstallCloudSave(CloudSaveServices* services, Backend* backend) {
  Templates::Register(CloudCompareDialog::kTemplatePath, &CloudCompareDialog::BuildTemplate);
  UserCloudHelper::UseServices(services);
  UserCloudHelper::UseBackend(backend);
}

void UninstallCloudSave() {
  UserCloudHelper::UseServices(nullptr);
  UserCloudHelper::UseBackend(nullptr);
}

}  // namespace umb
