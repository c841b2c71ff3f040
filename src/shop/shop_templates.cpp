/*
 * Ties each shop dialog's template path to the function that builds it, which has to happen before
 * either is shown.
 */
#include "shop/shop_templates.h"

#include "platform/engine/scenes.h"
#include "shop/buy_item_dialog_controller.h"
#include "shop/shop_dialog.h"

namespace umb {

void RegisterShopTemplates() {
  Templates::Register(BuyItemDialogController::kTemplatePath, &BuyItemDialogController::BuildTemplate);
  Templates::Register(ShopDialog::kTemplatePath, &ShopDialog::BuildTemplate);
}

}  // namespace umb
