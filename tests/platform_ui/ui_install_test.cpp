#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/engine/time.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer2d.h"
#include "platform/ui/ui_install.h"
#include "ui_test_fixture.h"

namespace umb {
namespace {

// Render systems come and go between screens and tests; each one draws the interface once it is installed,
// although a new one is often built in the memory of the one removed before it.
TEST_F(UiTest, EveryNewRenderSystemDrawsTheInterface) {
  Image* box = Box(root(), "Box", {0, 0}, {200, 200});
  box->color = {1, 0, 0, 1};
  for (int round = 0; round < 3; ++round) {
    RenderSystem* rs = nullptr;
    try {
      RenderOptions o;
      o.headless = true;
      rs = Engine::Instance().AddSystem(std::make_unique<RenderSystem>(o));
    } catch (const std::exception& e) {
      GTEST_SKIP() << "no software renderer: " << e.what();
    }
    InstallInterface();
    InstallInterface();  // a second call adds no second overlay
    // Headless, a frame is drawn only when it is shot.
    const std::string shot = ::testing::TempDir() + "ui_install_" + std::to_string(getpid()) + ".png";
    rs->RequestScreenshot(Time::frameCount() + 1, shot);
    Frame();
    std::remove(shot.c_str());
    Rgba c = rs->renderer().ReadPixel(640, 360);
    EXPECT_GT(c.r, 0.9f) << "round " << round;
    EXPECT_LT(c.g, 0.1f) << "round " << round;
    Engine::Instance().RemoveAllSystems();
  }
}

}  // namespace
}  // namespace umb
