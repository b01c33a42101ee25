/*
 * Bridges the engine's Clipboard to SDL's, which needs SDL video running.
 */
#include "platform/sdl/SdlClipboard.h"

#include <SDL.h>

#include <memory>

namespace cm {

void SdlClipboard::SetText(const std::string& text) { SDL_SetClipboardText(text.c_str()); }

bool SdlClipboard::InstallIfWindow() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
  Clipboard::Install(std::make_unique<SdlClipboard>());
  return true;
}

std::string SdlClipboard::GetText() {
  char* t = SDL_GetClipboardText();
  if (!t) return "";
  std::string s(t);
  // SDL allocated this buffer, so it goes back through SDL_free once copied.
  SDL_free(t);
  return s;
}

}  // namespace cm
