/*
 * Hands the given string straight to the platform's current clipboard object.
 */
#include "editor/ClipboardExtension.h"

#include "platform/core/Clipboard.h"

namespace cm {

void ClipboardExtension::CopyToClipboard(const std::string& str) { Clipboard::current().SetText(str); }

}  // namespace cm
