#include "platform/sdl/SdlClipboard.h"

#include <SDL.h>

namespace cm {

void SdlClipboard::SetText(const std::string& text) { SDL_SetClipboardText(text.c_str()); }

std::string SdlClipboard::GetText() {
  char* t = SDL_GetClipboardText();
  if (!t) return "";
  std::string s(t);
  SDL_free(t);
  return s;
}

}  // namespace cm
