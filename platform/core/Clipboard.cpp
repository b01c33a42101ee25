/*
 * Holds the one clipboard in use; Install ignores null, so current() can dereference the slot
 * without a check.
 */
#include "platform/core/Clipboard.h"

namespace cm {

namespace {
std::unique_ptr<Clipboard>& Slot() {
  static std::unique_ptr<Clipboard> c = std::make_unique<MemoryClipboard>();
  return c;
}
}  // namespace

Clipboard& Clipboard::current() { return *Slot(); }

void Clipboard::Install(std::unique_ptr<Clipboard> c) {
  if (c) Slot() = std::move(c);
}

}  // namespace cm
