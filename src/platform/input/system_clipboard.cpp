/*
 * Sends text to SDL's clipboard while its video subsystem runs, and otherwise keeps it in a string
 * of the process.
 */
#include "platform/input/system_clipboard.h"

#include <SDL.h>

namespace umb {

namespace {
std::string& Held() {
  static std::string text;
  return text;
}
bool HasDesktop() { return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GetCurrentVideoDriver() != nullptr; }
}  // namespace

void SystemClipboard::SetText(const std::string& text) {
  Held() = text;
  if (HasDesktop()) SDL_SetClipboardText(text.c_str());
}

std::string SystemClipboard::GetText() {
  if (!HasDesktop()) return Held();
  char* raw = SDL_GetClipboardText();
  std::string text = raw ? raw : "";
  // SDL hands over a buffer the caller owns, so it is freed once copied.
  SDL_free(raw);
  return text;
}

void SystemClipboard::ResetHeadless() { Held().clear(); }

}  // namespace umb
