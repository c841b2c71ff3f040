/*
 * Renders the shop and the buy dialog off screen at two window shapes and saves a picture of each
 * stage. Besides the pictures for people, it samples pixels inside the main elements, so text or
 * an image that was never drawn fails the test. Everything runs in one test per size: the shop
 * with a free video, the failed notice, the wait, then the buy dialog. A machine that cannot
 * create the renderer skips the tests instead of failing them.
 */
#include <cstdlib>
#include <filesystem>

#include "platform/ads/ads_system.h"
#include "platform/render/render_system.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_install.h"
#include "shop/buy_item_dialog_controller.h"
#include "shop/free_orb_button.h"
#include "shop/shop_dialog.h"
#include "shop/shop_test_env.h"
#include "support/artefacts.h"

namespace umb::test {
namespace {

/// The shop and buy dialogs drawn by the software renderer; each shot is checked for light where an element must be.
class ShopScreens : public ShopTestEnv, public ::testing::WithParamInterface<Vec2i> {
 protected:
  void SetUp() override {
    ShopTestEnv::SetUp();
    RenderOptions o;
    o.headless = true;
    o.width = GetParam().x;
    o.height = GetParam().y;
    try {
      _render = Engine::Instance().AddSystem(std::make_unique<RenderSystem>(o));
    } catch (const std::exception& e) {
      // Skipping returns from SetUp here, so the interface is not installed and the test body does
      // not run; TearDown still does.
      GTEST_SKIP() << "no software renderer: " << e.what();
    }
    InstallInterface();
  }
  void TearDown() override {
    ShopTestEnv::TearDown();
    // Destroys the renderer, so `_render` must not be used after this.
    Engine::Instance().RemoveAllSystems();
  }
  void Shot(const std::string& name) {
    std::string file = ArtefactPath("shop_" + name + "_" + std::to_string(GetParam().x) + "x" +
                                    std::to_string(GetParam().y) + ".png");
    // The request names the coming frame, so it has to be made before Frames(1) draws it. The size
    // in the file name keeps the two runs from overwriting each other's pictures.
    _render->RequestScreenshot(Time::frameCount() + 1, file);
    Frames(1);
    ASSERT_FALSE(_render->screenshotResults().empty());
    EXPECT_TRUE(_render->screenshotResults().back().ok) << _render->screenshotResults().back().error;
  }
  /// On screen, and some pixel inside it is lit (its text or picture was drawn).
  void ExpectLit(GameObject* element) {
    ASSERT_NE(element, nullptr);
    ScreenRect r = element->GetComponent<RectTransform>()->ScreenBounds();
    // One pixel of slack on each side allows for rounding in the layout.
    EXPECT_GE(r.x, -1) << element->name();
    EXPECT_LE(r.x + r.w, GetParam().x + 1) << element->name();
    EXPECT_GE(r.y, -1) << element->name();
    EXPECT_LE(r.y + r.h, GetParam().y + 1) << element->name();
    float best = 0;
    // Samples 15 by 7 points strictly inside the element. For x = 100 and a width of 160 the
    // columns run from 110 to 250, so the edges are left out.
    for (int i = 1; i < 16; ++i)
      for (int j = 1; j < 8; ++j) {
        Rgba c = _render->renderer().ReadPixel(static_cast<int>(r.x + r.w * i / 16), static_cast<int>(r.y + r.h * j / 8));
        best = std::max(best, c.r + c.g + c.b);
      }
    // White adds up to 3, so the brightest sample must exceed an average of 0.4 per channel.
    EXPECT_GT(best, 1.2f) << element->name() << " is dark";
  }

  // Owned by the engine; null when the renderer could not be created.
  RenderSystem* _render = nullptr;
};

TEST_P(ShopScreens, ShopAndBuyDialogs) {
  Configure();
  UserDefault::setOrbCount(0);
  ASSERT_TRUE(purchases.OpenOrbShop("menu_scene"));
  auto* shop = dynamic_cast<ShopDialog*>(DialogManager::GetOrCreate().Top());
  Seconds(0.6f);
  Shot("free");
  ExpectLit(shop->_title);
  ExpectLit(shop->_orbCountLabel->gameObject());
  ExpectLit(shop->_buttonFree->priceText->gameObject());
  ExpectLit(shop->_buttonFree->amountText->gameObject());
  ExpectLit(shop->_backBtn->gameObject());

  Tap(shop->_buttonFree->gameObject());
  presenter->End(false);  // closed early: a wait follows
  Seconds(0.3f);
  Shot("failed_notice");
  DialogManager::GetOrCreate().Top()->Hide();
  Seconds(0.4f);
  Shot("wait");
  // Configure asked for no wait between videos, so this one comes from the video closed early. The
  // 0.7 seconds above do not move `now` and take nothing off it.
  EXPECT_EQ(shop->_buttonFree->priceText->text, "00:08");
  // Clears the shop away, so that the buy dialog is the top one when it is fetched below.
  DialogManager::GetOrCreate().HideAllDialogs();

  UserDefault::setOrbCount(3);
  // No result handler is needed, since nothing is bought here.
  ASSERT_TRUE(purchases.ShowBuyItem("Enable checkpoint for this level?", 1, "checkpoint_item", "dialog_pause",
                                    nullptr));
  auto* buy = dynamic_cast<BuyItemDialogController*>(DialogManager::GetOrCreate().Top());
  Seconds(0.4f);
  Shot("buy_checkpoint");
  ExpectLit(buy->message->gameObject());
  ExpectLit(buy->priceLabel->gameObject());
  ExpectLit(buy->_buttonBuy);
  ExpectLit(buy->_buttonFree);
  ExpectLit(buy->_buttonClose);
}

// A wide 16:9 window and a 4:3 one; the size becomes part of the test's name, for example
// 1280x720.
INSTANTIATE_TEST_SUITE_P(Aspects, ShopScreens, ::testing::Values(Vec2i{1280, 720}, Vec2i{1024, 768}),
                         [](const auto& info) { return std::to_string(info.param.x) + "x" + std::to_string(info.param.y); });

}  // namespace
}  // namespace umb::test
