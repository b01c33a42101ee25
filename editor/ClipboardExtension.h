// ClipboardExtension: puts a text on the system clipboard, whole.
#pragma once

#include <string>

namespace cm {

class ClipboardExtension {
 public:
  static void CopyToClipboard(const std::string& str);
};

}  // namespace cm
