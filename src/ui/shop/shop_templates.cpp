/*
 * Registers the build functions of the buy-item and shop dialogs under their template paths, for
 * lookup by path.
 */
#include "ui/shop/shop_templates.h"

#include "platform/engine/scenes.h"
#include "ui/shop/buy_item_dialog_controller.h"
#include "ui/shop/shop_dialog.h"

namespace umb {

void RegisterShopTemplates() {
  Templates::Register(BuyItemDialogController::kTemplatePath, &BuyItemDialogController::BuildTemplate);
  Templates::Register(ShopDialog::kTemplatePath, &ShopDialog::BuildTemplate);
}

}  // namespace umb
