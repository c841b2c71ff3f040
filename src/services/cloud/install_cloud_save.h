#pragma once

namespace umb {

class CloudSaveServices;

/// Registers the cloud save's confirmation ("Dialogs/CloudCompareDialog") and hands the cloud save what it uses
/// from above (null: the unconnected base). `services` must live until the next call. Call at start-up (again
/// after the registries were cleared).
void InstallCloudSave(CloudSaveServices* services);

}  // namespace umb
