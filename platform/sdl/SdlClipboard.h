// SdlClipboard: the system clipboard through SDL2 (needs SDL video, i.e. a window).
// Install it with Clipboard::Install(std::make_unique<SdlClipboard>()) once the window exists.
#pragma once

#include "platform/core/Clipboard.h"

namespace cm {

class SdlClipboard : public Clipboard {
 public:
  void SetText(const std::string& text) override;
  std::string GetText() override;
  /// Installs the SDL clipboard when SDL video is up (a window exists); true when it did.
  static bool InstallIfWindow();
};

}  // namespace cm
