#pragma once

namespace umb {

/// Registers "Dialogs/BuyItemDialog" and "Dialogs/ShopDialog" (again after the registries were cleared).
void RegisterShopTemplates();

}  // namespace umb
