#pragma once

namespace umb {

class Backend;
class CloudSaveServices;

/// Registers the cloud save's confirmation ("Dialogs/CloudCompareDialog") and hands the cloud save (and the
/// feedback writes, which go the same way) what it uses: `services` from above (null: the unconnected base) and
/// the backend its records go to (null: offline). Both must live until the next call or UninstallCloudSave.
/// Call at start-up (again after the registries were cleared).
void InstallCloudSave(CloudSaveServices* services, Backend* backend);
void UninstallCloudSave();

}  // namespace umb
