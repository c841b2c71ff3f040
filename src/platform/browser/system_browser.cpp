/*
 * Checks the address first, then passes it to the replacement opener if one is set, otherwise to
 * SDL.
 */
#include "platform/browser/system_browser.h"

#include <SDL.h>

#include <cstring>

#include "platform/log/debug.h"

namespace umb {

namespace {

// A function-local static is built on first use, so SetOpener works even during static
// initialisation.
SystemBrowser::Opener& CustomOpener() {
  static SystemBrowser::Opener opener;
  return opener;
}

bool OpenWithSystem(const std::string& url) {
  const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
  // The null test must come first, since strcmp cannot take a null driver.
  if (!driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0) {
    Debug::Log("Browser: not opened without a display: " + url);
    return false;
  }
  if (SDL_OpenURL(url.c_str()) != 0) {
    Debug::Log("Browser: cannot open " + url + ": " + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace

bool SystemBrowser::Open(const std::string& url) {
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
    Debug::Log("Browser: refused a page that is not a web address: " + url);
    return false;
  }
  return CustomOpener() ? CustomOpener()(url) : OpenWithSystem(url);
}

void SystemBrowser::SetOpener(Opener opener) { CustomOpener() = std::move(opener); }

}  // namespace umb
